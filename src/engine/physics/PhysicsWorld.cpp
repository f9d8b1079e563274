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
    // The margin grows with the box's size and with its distance from the origin, where floats are
    // coarser; an axis spanning 0 to 1 is widened by 0.00012 on each side.
    const glm::vec3 pad =
        (box.max - box.min) * 1e-4f + (glm::abs(box.min) + glm::abs(box.max)) * 1e-5f + 1e-5f;
    box.min -= pad;
    box.max += pad;
    return box;
}

// The loose list may hold this many colliders, and a share of the rest, before the tree is built again.
constexpr std::size_t kLooseAlways = 32;
constexpr std::size_t kLooseShare = 16;

} // namespace

PhysicsWorld::PhysicsWorld() {
    colliders_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive the world, and their destructors would otherwise call into it.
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
    collider.moved_ = false;
    colliders_.push_back(&collider);
    places_.push_back(Place::None);
    looseBoxes_.emplace_back();
    ReserveForCasts();
    ++live_;
    MarkMoved(collider);
}

// Joining may allocate; casts may not. Everything a cast or a rebuild of the tree needs is made room
// for here, for as many colliders as the registration order has room for.
void PhysicsWorld::ReserveForCasts() {
    const std::size_t room = colliders_.capacity();
    if (items_.capacity() >= room)
        return;
    items_.reserve(room);
    places_.reserve(room);
    looseBoxes_.reserve(room);
    loose_.reserve(room);
    moved_.reserve(room);
    candidates_.reserve(room);
    tree_.Reserve(room);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this)
        return;
    collider.world_ = nullptr;
    collider.moved_ = false;
    colliders_[collider.slot_] = nullptr;
    places_[collider.slot_] = Place::None;
    --live_;
    if (live_ * 2 < colliders_.size())
        Compact();
}

void PhysicsWorld::MarkMoved(Collider& collider) {
    if (collider.world_ != this || collider.moved_)
        return;
    collider.moved_ = true;
    moved_.push_back(static_cast<std::uint32_t>(collider.slot_));
}

void PhysicsWorld::Compact() {
    std::erase(colliders_, nullptr);
    // The slots change, so everything is built again and nothing waits as moved.
    moved_.clear();
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
        colliders_[slot]->slot_ = slot;
        colliders_[slot]->moved_ = false;
    }
    places_.resize(colliders_.size());
    looseBoxes_.resize(colliders_.size());
    treeDirty_ = true;
}

void PhysicsWorld::Refresh() {
    if (treeDirty_) {
        Rebuild();
        return;
    }
    for (const std::uint32_t slot : moved_) {
        Collider* collider = colliders_[slot];
        if (collider == nullptr || !collider->moved_)
            continue;
        collider->moved_ = false;
        Loosen(slot);
    }
    moved_.clear();
    if (loose_.size() > kLooseAlways + live_ / kLooseShare)
        Rebuild();
}

// The collider's box is read again and tried on its own; its place in the tree is left empty.
void PhysicsWorld::Loosen(std::uint32_t slot) {
    const Aabb bounds = colliders_[slot]->WorldBounds();
    looseBoxes_[slot] = bounds.IsFinite() ? Padded(bounds) : Aabb{};
    if (places_[slot] != Place::Loose)
        loose_.push_back(slot);
    places_[slot] = Place::Loose;
}

void PhysicsWorld::Rebuild() {
    for (const std::uint32_t slot : moved_)
        if (colliders_[slot] != nullptr)
            colliders_[slot]->moved_ = false;
    moved_.clear();
    loose_.clear();
    items_.clear();
    for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
        places_[slot] = Place::None;
        const Collider* collider = colliders_[slot];
        if (collider == nullptr)
            continue;
        const Aabb bounds = collider->WorldBounds();
        if (bounds.IsFinite()) {
            items_.push_back({Padded(bounds), static_cast<std::uint32_t>(slot)});
            places_[slot] = Place::Tree;
        } else {
            looseBoxes_[slot] = Aabb{};
            loose_.push_back(static_cast<std::uint32_t>(slot));
            places_[slot] = Place::Loose;
        }
    }
    tree_.Build(items_);
    treeDirty_ = false;
}

bool PhysicsWorld::Accepts(const Collider& collider, int layerMask) const {
    if (!collider.IsAlive())
        return false;
    const int layer = collider.layer;
    // The range is checked first because shifting by a negative amount or by 32 and more is
    // undefined.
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
    Refresh();
    candidates_.clear();
    const BoundsTree::Slab slab = BoundsTree::MakeSlab(unit, maxDistance);
    // A loose box that is not finite is always tried.
    for (const std::uint32_t slot : loose_)
        if (places_[slot] == Place::Loose && (!looseBoxes_[slot].IsFinite() || slab.Meets(looseBoxes_[slot])))
            candidates_.push_back(slot);
    tree_.Query(slab, [this](std::uint32_t slot) {
        if (places_[slot] == Place::Tree)
            candidates_.push_back(slot);
    });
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
