#pragma once

#include "engine/physics/BoundsTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Transform.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Engine {

// The colliders of the running scene, in the order they joined. Owned by the runtime.
//
// Raycasts go through a bounds tree over the colliders' world boxes, rebuilt when a collider joins,
// changes shape or is moved by its own or an ancestor's transform; hits are still reported in the
// order the colliders joined. Leaving costs O(1) amortised: the place is emptied and the order
// compacted once the empty places are half of it.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    void Unregister(Collider& collider);

    // Writes up to hits.size() hits in registration order (not sorted by distance); returns how many.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask);

    std::size_t ColliderCount() const { return live_; }
    // Whether casts hit colliders marked as triggers.
    bool queriesHitTriggers = true;

private:
    void ReserveForCasts();
    void Compact();
    void RefreshTree();
    bool TreeIsCurrent() const;
    bool Accepts(const Collider& collider, int layerMask) const;

    std::vector<Collider*> colliders_; // registration order; null where a collider left
    std::size_t live_ = 0;

    BoundsTree tree_;
    bool treeDirty_ = true;
    std::uint64_t treeStamp_ = 0;
    std::vector<Collider::ShapeKey> treeShapes_; // by slot, as the tree saw them
    std::vector<std::uint32_t> unbounded_;       // slots whose boxes are not finite: always tried
    std::vector<BoundsTree::Item> items_;        // kept between rebuilds
    std::vector<std::uint32_t> candidates_;      // kept between casts
};

} // namespace Engine
