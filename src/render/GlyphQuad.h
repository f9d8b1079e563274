#pragma once

#include <glm/vec2.hpp>

namespace Render {

// One glyph placed on the screen: pixel corners (top-left origin) and atlas coordinates.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

} // namespace Render
