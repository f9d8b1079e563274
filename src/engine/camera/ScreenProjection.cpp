/*
 * Takes the view matrix and lens tangent from a camera once, then maps world points to top-left
 * pixels with them; later changes to the camera do not reach it.
 */
#include "engine/camera/ScreenProjection.h"

#include "engine/camera/Camera.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace Engine {

ScreenProjection::ScreenProjection(const Camera& camera, glm::vec2 viewport)
    : view_(camera.ViewMatrix())
    , tanHalf_(std::tan(camera.HalfFieldOfView()))
    , size_(viewport) {}

glm::vec3 ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 view = glm::vec3(view_ * glm::vec4(world, 1.0f));
    // A point level with the camera would divide by zero; it gets the screen centre at depth 0.
    if (std::abs(view.z) < 1e-12f)
        return {size_.x * 0.5f, size_.y * 0.5f, 0.0f};
    const float ndcX = view.x / (view.z * tanHalf_ * (size_.x / size_.y));
    const float ndcY = view.y / (view.z * tanHalf_);
    return {(ndcX + 1.0f) * 0.5f * size_.x, (1.0f - ndcY) * 0.5f * size_.y, view.z};
}

} // namespace Engine
