/*
 * Accumulates points and boxes into bounds, starting from an empty box that the first point
 * replaces and that changes nothing when merged into another.
 */
#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <limits>

namespace Engine {

// An axis-aligned box in world space; the empty box has min above max.
struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    void Grow(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Grow(const Aabb& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    // False for the empty box and for infinite or NaN bounds, so callers can test this before
    // relying on Centre.
    bool IsFinite() const {
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(min[axis]) || !std::isfinite(max[axis]) || min[axis] > max[axis])
                return false;
        return true;
    }
};

} // namespace Engine
