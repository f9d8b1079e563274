#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Widens a box by a little more than float rounding, so that the broad phase never rejects a ray the
// exact shape test would accept on an edge.
Aabb Padded(Aabb box) {
    const glm::vec3 pad =
        (box.max - box.min) * 1e-4f + (glm::abs(box.min) + glm::abs(box.max)) * 1e-5f + 1e-5f;
    box.min -= pad;
    box.max += pad;
    return box;
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    colliders_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_)
        if (collider != nullptr)
            collider->world_ = nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_ == this)
        return;
    if (collider.world_ != nullptr)
        collider.world_->Unregister(collider);
    collider.world_ = this;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
    ReserveForCasts();
    ++live_;
    treeDirty_ = true;
}

// Joining may allocate; casts may not. Everything a cast or a rebuild of the tree needs is made room
// for here, for as many colliders as the registration order has room for.
void PhysicsWorld::ReserveForCasts() {
    const std::size_t room = colliders_.capacity();
    if (items_.capacity() >= room)
        return;
    items_.reserve(room);
    treeShapes_.reserve(room);
    unbounded_.reserve(room);
    candidates_.reserve(room);
    tree_.Reserve(room);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this)
        return;
    collider.world_ = nullptr;
    colliders_[collider.slot_] = nullptr;
    --live_;
    if (live_ * 2 < colliders_.size())
        Compact();
}

void PhysicsWorld::Compact() {
    std::erase(colliders_, nullptr);
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot)
        colliders_[slot]->slot_ = slot;
    treeDirty_ = true;
}

bool PhysicsWorld::TreeIsCurrent() const {
    if (treeDirty_ || treeShapes_.size() != colliders_.size())
        return false;
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
        const Collider* collider = colliders_[slot];
        if (collider != nullptr &&
            (collider->GetTransform().ChangedSince(treeStamp_) || collider->Shape() != treeShapes_[slot]))
            return false;
    }
    return true;
}

void PhysicsWorld::RefreshTree() {
    if (TreeIsCurrent())
        return;
    treeStamp_ = Transform::CurrentStamp();
    treeShapes_.assign(colliders_.size(), Collider::ShapeKey{});
    items_.clear();
    unbounded_.clear();
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
        const Collider* collider = colliders_[slot];
        if (collider == nullptr)
            continue;
        treeShapes_[slot] = collider->Shape();
        const Aabb bounds = collider->WorldBounds();
        if (bounds.IsFinite())
            items_.push_back({Padded(bounds), static_cast<std::uint32_t>(slot)});
        else
            unbounded_.push_back(static_cast<std::uint32_t>(slot));
    }
    tree_.Build(items_);
    treeDirty_ = false;
}

bool PhysicsWorld::Accepts(const Collider& collider, int layerMask) const {
    if (!collider.IsAlive())
        return false;
    const int layer = collider.layer;
    if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0)
        return false;
    if (collider.isTrigger && !queriesHitTriggers)
        return false;
    return collider.GetGameObject().ActiveInHierarchy();
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                                  int layerMask) {
    if (hits.empty())
        return 0;
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return 0;
    const Ray unit{ray.origin, ray.direction / length};
    RefreshTree();
    candidates_.assign(unbounded_.begin(), unbounded_.end());
    tree_.Query(unit, maxDistance, [this](std::uint32_t slot) { candidates_.push_back(slot); });
    std::sort(candidates_.begin(), candidates_.end());
    std::size_t count = 0;
    for (const std::uint32_t slot : candidates_) {
        Collider* collider = colliders_[slot];
        if (collider == nullptr || !Accepts(*collider, layerMask))
            continue;
        if (auto hit = collider->Intersect(unit, maxDistance)) {
            hits[count++] = *hit;
            if (count == hits.size())
                break;
        }
    }
    return static_cast<int>(count);
}

} // namespace Engine
