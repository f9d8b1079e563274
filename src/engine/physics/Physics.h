#pragma once

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <limits>
#include <span>

namespace Engine {

class Camera;

// Ray queries against the running engine's physics world.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Casts the ray against every collider on the mask's layers (layers 0..31) of an active object,
    // writing at most hits.size() hits in the physics order (the order colliders joined the world, not
    // sorted by distance). Returns the number written. Allocates nothing.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                               int layerMask = kDefaultRaycastLayers);
};

} // namespace Engine
