#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Engine {

PhysicsWorld::PhysicsWorld() {
    colliders_.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_)
        collider->world_ = nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_ == this)
        return;
    if (collider.world_ != nullptr)
        collider.world_->Unregister(collider);
    collider.world_ = this;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this)
        return;
    collider.world_ = nullptr;
    // Kept in order: raycasts report hits in the order colliders joined.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                                  int layerMask) const {
    if (hits.empty())
        return 0;
    const float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return 0;
    const Ray unit{ray.origin, ray.direction / length};
    std::size_t count = 0;
    for (Collider* collider : colliders_) {
        if (!collider->IsAlive())
            continue;
        const int layer = collider->layer;
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0)
            continue;
        if (collider->isTrigger && !queriesHitTriggers)
            continue;
        if (!collider->GetGameObject().ActiveInHierarchy())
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
