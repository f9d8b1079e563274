#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace Platform {

// Where a window sits on the desktop: its position and size when not full screen (screen coordinates,
// as the window manager counts them), and whether it fills the screen.
struct WindowPlacement {
    // None lets the window open centred.
    std::optional<glm::ivec2> position;
    glm::ivec2 size{720, 1280};
    bool fullscreen = false;
};

} // namespace Platform
