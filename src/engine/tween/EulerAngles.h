#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Euler angles in degrees, applied in Z-X-Y order: roll about Z first, then pitch about X, then yaw
// about Y (rotation = yaw * pitch * roll). Positive yaw turns +Z toward +X; positive pitch turns +Z
// toward -Y.
glm::quat FromEulerDegrees(const glm::vec3& degrees);

// The angles of a rotation, each in (-180, 180]; pitch in [-90, 90]. At ±90 pitch the roll is 0.
glm::vec3 EulerDegrees(const glm::quat& rotation);

} // namespace Engine
