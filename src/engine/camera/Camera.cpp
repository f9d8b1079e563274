/*
 * Turns an object's pose and lens fields into matrices, pick rays and screen points. Awake joins
 * the runtime's camera registry; OnDestroyed and the destructor each leave it if registry_ is
 * still set. The field of view is clamped alike for the projection matrix and for rays and screen
 * points, so that they agree.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ScreenProjection.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float kMinFov = 1e-3f;
constexpr float kMaxFov = 179.0f;
} // namespace

Camera::~Camera() {
    if (registry_ != nullptr)
        registry_->Unregister(*this);
}

void Camera::Awake() {
    if (Runtime* runtime = FindRuntime(); registry_ == nullptr && runtime != nullptr)
        runtime->cameras.Register(*this);
}

void Camera::OnDestroyed() {
    if (registry_ != nullptr)
        registry_->Unregister(*this);
}

Camera* Camera::Main() {
    return Runtime::Exists() ? Runtime::Current().cameras.Main() : nullptr;
}

glm::vec2 Camera::ViewportSize() const {
    const Runtime* runtime = FindRuntime();
    if (runtime == nullptr)
        return {1.0f, 1.0f};
    const glm::ivec2 size = runtime->ScreenSize();
    // At least one pixel each way, so that Aspect and the pixel conversions never divide by zero.
    return {static_cast<float>(std::max(size.x, 1)), static_cast<float>(std::max(size.y, 1))};
}

float Camera::Aspect() const {
    const glm::vec2 size = ViewportSize();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Inverts the pose: the camera moves to the origin, then the conjugate undoes its unit
    // rotation.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float fov = glm::radians(std::clamp(fieldOfView, kMinFov, kMaxFov));
    const float nearPlane = std::max(nearClipPlane, 1e-5f);
    // Keeps far beyond near, since equal planes would divide by zero in the depth terms: near 0.3
    // with far 0.1 gives far 0.3003.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixelTopLeft) const {
    const glm::vec2 size = ViewportSize();
    const float ndcX = 2.0f * pixelTopLeft.x / size.x - 1.0f;
    // Pixel y grows downward and clip y upward, hence the flip: on an 800 by 600 screen, pixel
    // (800, 0) gives (1, 1).
    const float ndcY = 1.0f - 2.0f * pixelTopLeft.y / size.y;
    const float tanHalf = std::tan(HalfFieldOfView());
    // The point on the plane one unit in front of the camera, in camera space.
    const glm::vec3 onUnitPlane(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    const glm::quat rotation = t.Rotation();
    Ray ray;
    ray.direction = glm::normalize(rotation * onUnitPlane);
    // Scales the unit-plane point, not the normalized direction: its z of 1 puts the origin at
    // near-plane depth even off centre.
    ray.origin = t.Position() + rotation * (onUnitPlane * std::max(nearClipPlane, 0.0f));
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, ViewportSize());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& size) const {
    return ScreenProjection(*this, size).WorldToScreenPoint(world);
}

float Camera::HalfFieldOfView() const {
    return glm::radians(std::clamp(fieldOfView, kMinFov, kMaxFov)) * 0.5f;
}

} // namespace Engine
