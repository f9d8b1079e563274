#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class Transform;

// One collider met by a ray. The pointers name live scene objects at the time of the cast; keep them
// no longer than the current frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's own object's transform
    float distance = 0.0f;          // from the ray's origin, world units
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

} // namespace Engine
