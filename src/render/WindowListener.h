#pragma once

#include <glm/vec2.hpp>

namespace Render {

// What a window reports. Pointer positions are shares of the window's size (0..1 each, top-left
// origin), the same for a mouse and a finger; one physical press gives one down and one up.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void OnPointerDown(glm::vec2 share) = 0;
    virtual void OnPointerUp(glm::vec2 share) = 0;
    virtual void OnPointerMove(glm::vec2 share) = 0;
    // Focus lost or minimised (true); focus back or restored (false).
    virtual void OnSuspend(bool suspended) = 0;
    // The close button (or the system asked the program to quit).
    virtual void OnCloseRequested() = 0;
};

} // namespace Render
