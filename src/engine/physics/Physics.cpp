/*
 * Forwards ray queries to the physics world of the current runtime, so a runtime must exist.
 */
#include "engine/physics/Physics.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"

namespace Engine {

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
    return Runtime::Current().physics.RaycastNonAlloc(ray, hits, maxDistance, layerMask);
}

std::span<const RaycastHit> Physics::ScreenRaycastShared(const Camera& camera, glm::vec2 screenPoint,
                                                         std::size_t maxHits, float maxDistance,
                                                         int layerMask) {
    Runtime& runtime = Runtime::Current();
    // The frame number makes a later frame's key differ; the camera is identified by its address.
    const PhysicsWorld::SharedCastKey key{
        runtime.time.frameCount, &camera, screenPoint, maxHits, maxDistance, layerMask};
    // The ray is passed as a function, leaving it to RaycastShared when to compute it.
    return runtime.physics.RaycastShared(key, [&] { return camera.ScreenPointToRay(screenPoint); });
}

} // namespace Engine
