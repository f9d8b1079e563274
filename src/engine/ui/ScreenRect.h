#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// A rectangle on the screen in pixels, origin at the top left, y down.
struct ScreenRect {
    float x = 0.0f; // left edge
    float y = 0.0f; // top edge
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

} // namespace Engine
