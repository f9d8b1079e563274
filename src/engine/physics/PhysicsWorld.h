#pragma once

#include "engine/physics/Ray.h"

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace Engine {

class Collider;
struct RaycastHit;

// The colliders of the running scene, in the order they joined. Owned by the runtime.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    void Unregister(Collider& collider);

    // Writes up to hits.size() hits in registration order (not sorted by distance); returns how many.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) const;

    std::size_t ColliderCount() const { return colliders_.size(); }
    // Whether casts hit colliders marked as triggers.
    bool queriesHitTriggers = true;

private:
    std::vector<Collider*> colliders_;
};

} // namespace Engine
