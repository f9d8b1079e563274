#include "engine/tween/EulerAngles.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace Engine {

glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 EulerDegrees(const glm::quat& rotation) {
    // For R = Ry * Rx * Rz (m[column][row]): m[2][1] = -sin x, m[2][0] = sin y cos x, m[2][2] = cos y cos x,
    // m[0][1] = cos x sin z, m[1][1] = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitch of ±90: yaw and roll turn about the same axis; all of it goes to yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 result = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (result[i] <= -180.0f)
            result[i] += 360.0f;
    return result;
}

} // namespace Engine
