/*
 * Meets a ray with a box, however placed, rotated or scaled, by taking the ray into the box's own
 * space and narrowing one interval over the three axes. WorldBounds uses the same matrix, so both
 * agree on where the box is.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <limits>

namespace Engine {

glm::mat4 BoxCollider::BoxToWorld() const {
    // A negative size counts as positive and a zero one becomes 1e-6, since a flat box would make
    // the matrix singular and Intersect has to invert it.
    const glm::vec3 safeSize = glm::max(glm::abs(size), glm::vec3(1e-6f));
    return glm::scale(glm::translate(GetTransform().LocalToWorldMatrix(), center), safeSize);
}

Aabb BoxCollider::WorldBounds() const {
    const glm::mat4 boxToWorld = BoxToWorld();
    Aabb bounds;
    // The bits of the index pick the corner: 5 is binary 101, so (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 local((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                              (corner & 4) != 0 ? 0.5f : -0.5f, 1.0f);
        bounds.Grow(glm::vec3(boxToWorld * local));
    }
    return bounds;
}

std::optional<RaycastHit> BoxCollider::Intersect(const Ray& ray, float maxDistance) {
    // In the box's own space the box is the unit cube around the origin; the ray's parameter is the
    // same in both spaces, so distances need no rescaling.
    const glm::mat4 boxToWorld = BoxToWorld();
    const glm::mat4 worldToBox = glm::inverse(boxToWorld);
    const glm::vec3 origin = glm::vec3(worldToBox * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(worldToBox * glm::vec4(ray.direction, 0.0f));

    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < -0.5f || origin[axis] > 0.5f)
                return std::nullopt;
            continue;
        }
        // Origin -2 and direction 1 on an axis give 1.5 and 2.5; with both signs reversed they
        // come out as 2.5 and 1.5, hence the swap.
        float t0 = (-0.5f - origin[axis]) / direction[axis];
        float t1 = (0.5f - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > near) {
            near = t0;
            nearAxis = axis;
        }
        far = std::min(far, t1);
        if (near > far)
            return std::nullopt;
    }
    // Starting inside the box (near < 0) or behind it is no hit.
    if (nearAxis < 0 || near < 0.0f || far < 0.0f || !std::isfinite(near) || near > maxDistance)
        return std::nullopt;

    glm::vec3 localNormal(0.0f);
    localNormal[nearAxis] = direction[nearAxis] > 0.0f ? -1.0f : 1.0f;
    // Normals go by the inverse transpose, which keeps them perpendicular to the face under uneven
    // scale.
    const glm::vec3 normal = glm::transpose(glm::mat3(worldToBox)) * localNormal;
    RaycastHit hit;
    hit.collider = this;
    hit.transform = &GetTransform();
    hit.distance = near;
    hit.point = ray.GetPoint(near);
    hit.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : localNormal;
    return hit;
}

} // namespace Engine
