/*
 * Forwards ray queries to the current runtime's physics world, so callers need no reference to it.
 */
#include "engine/physics/Physics.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"

namespace Engine {

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
    return Runtime::Current().physics.RaycastNonAlloc(ray, hits, maxDistance, layerMask);
}

} // namespace Engine
