/*
 * Tests rays against a sphere in world space. Placed works out the world centre and radius afresh
 * for both the ray test and the bounds, so they follow the transform without stored state.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SphereCollider::WorldSphere SphereCollider::Placed() const {
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    // The matrix columns are the scaled axes, so their lengths are the scales: 1, 2 and 3 give 3,
    // and the sphere stays round.
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    return {glm::vec3(world * glm::vec4(center, 1.0f)), std::abs(radius) * scale};
}

Aabb SphereCollider::WorldBounds() const {
    const WorldSphere sphere = Placed();
    return {sphere.centre - glm::vec3(sphere.radius), sphere.centre + glm::vec3(sphere.radius)};
}

std::optional<RaycastHit> SphereCollider::Intersect(const Ray& ray, float maxDistance) {
    const auto [worldCenter, r] = Placed();
    const glm::vec3 toCenter = worldCenter - ray.origin;
    const float c = glm::dot(toCenter, toCenter) - r * r;
    // Starting inside (or on) the sphere is no hit.
    if (!(r > 0.0f) || c <= 0.0f)
        return std::nullopt;
    // With a unit direction the distances solve t*t - 2*b*t + c = 0. A centre 5 ahead and radius 1
    // give c = 24, b = 5, discriminant 1 and the nearer root t = 4.
    const float b = glm::dot(toCenter, ray.direction);
    const float discriminant = b * b - c;
    if (b <= 0.0f || discriminant < 0.0f)
        return std::nullopt;
    const float t = b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = this;
    hit.transform = &GetTransform();
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = glm::normalize(hit.point - worldCenter);
    return hit;
}

} // namespace Engine
