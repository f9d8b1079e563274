#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Camera;

// A camera's view of world points as it stands, taken once: many points projected through it cost
// the camera's placement and lens once, not once a point. It does not follow the camera afterwards.
class ScreenProjection {
public:
    // For a viewport of this size in pixels.
    ScreenProjection(const Camera& camera, glm::vec2 viewport);

    // Pixels (top-left origin) in x and y; z is the depth in front of the camera in world units
    // (negative behind it), as Camera::WorldToScreenPoint gives them.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    glm::mat4 view_;
    float tanHalf_;
    glm::vec2 size_;
};

} // namespace Engine
