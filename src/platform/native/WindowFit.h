#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace Platform {

// Where a window goes on a display's usable area (the display less its panels and docks), with room
// for the frame the window manager adds: the size shrinks, keeping its shape, until window and frame
// fit; a position keeps the whole framed window inside the area, and none centres it there.
class WindowFit {
public:
    struct Area {
        glm::ivec2 origin{0};
        glm::ivec2 size{0};
    };
    // What a window manager's frame adds around the drawable area, the title bar above.
    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    static glm::ivec2 Size(glm::ivec2 wanted, const Area& usable, const Frame& frame);
    static glm::ivec2 Position(const std::optional<glm::ivec2>& wanted, glm::ivec2 size, const Area& usable,
                               const Frame& frame);
};

} // namespace Platform
