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
// Raycasts go through a bounds tree over the colliders' world boxes; hits are still reported in the
// order the colliders joined. A collider that joins, moves (by its own or an ancestor's transform) or
// changes shape leaves the tree for a short list tried box by box; the tree is built again over
// everything once that list grows past a share of the colliders, or after the order was compacted.
// Leaving costs O(1) amortised: the place is emptied and the order compacted once the empty places
// are half of it. A cast looks only at what moved since the last one.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // The collider's box is read again before the next cast.
    void MarkMoved(Collider& collider);
    // Brings the broad phase up to date with what joined, moved or left. Casts do it themselves; the
    // frame loop does it at the end of each frame, so the cast of a tap finds the tree made.
    void Refresh();

    // Writes up to hits.size() hits in registration order (not sorted by distance); returns how many.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask);

    std::size_t ColliderCount() const { return live_; }
    // Whether casts hit colliders marked as triggers.
    bool queriesHitTriggers = true;

private:
    // Where a slot's collider is looked for by casts.
    enum class Place : std::uint8_t { None, Tree, Loose };

    void ReserveForCasts();
    void Compact();
    void Rebuild();
    void Loosen(std::uint32_t slot);
    bool Accepts(const Collider& collider, int layerMask) const;

    std::vector<Collider*> colliders_; // registration order; null where a collider left
    std::size_t live_ = 0;

    BoundsTree tree_;
    bool treeDirty_ = true;
    std::vector<Place> places_;             // by slot
    std::vector<Aabb> looseBoxes_;          // by slot, for the loose ones: padded, or not finite
    std::vector<std::uint32_t> loose_;      // slots tried box by box
    std::vector<std::uint32_t> moved_;      // slots whose collider moved since the last cast
    std::vector<BoundsTree::Item> items_;   // kept between rebuilds
    std::vector<std::uint32_t> candidates_; // kept between casts
};

} // namespace Engine
