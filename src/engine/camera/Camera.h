#pragma once

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class CameraRegistry;

// A perspective camera looking along its object's +Z with +Y up. Its viewport is the runtime's
// screen (pixels, origin at the top left). Cameras join the running engine's camera registry when
// they wake and leave it when destroyed.
class Camera final : public Component {
    SPOTFIGHT_COMPONENT(Camera)
public:
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool isMain = true;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    void VisitFields(FieldVisitor& v) override {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("isMain", isMain);
        v.Field("backgroundColor", backgroundColor);
    }

    // The first main camera, in the order cameras woke, that is alive and active in the hierarchy;
    // null when there is none (or no runtime).
    static Camera* Main();

    // The ray from the near plane through a screen point (pixels, top-left origin).
    Ray ScreenPointToRay(const glm::vec2& pixelTopLeft) const;
    // Pixels (top-left origin) in x and y; z is the depth in front of the camera in world units
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The same for a viewport of the given size in pixels, whatever the runtime's screen.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& viewport) const;

    // World to camera space (left-handed, +Z in front), ignoring the object's scale.
    glm::mat4 ViewMatrix() const;
    // Camera to clip space (OpenGL clip depth -1..1), left-handed, for the viewport's aspect.
    glm::mat4 ProjectionMatrix() const;
    glm::vec2 ViewportSize() const;
    // Half the vertical field of view in radians, kept within what a lens can be.
    float HalfFieldOfView() const;
    float Aspect() const;

    void Awake() override;
    void OnDestroyed() override;

private:
    friend class CameraRegistry;
    CameraRegistry* registry_ = nullptr;
};

} // namespace Engine
