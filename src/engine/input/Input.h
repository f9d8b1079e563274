#pragma once

#include "engine/input/InputState.h"

#include <glm/vec2.hpp>

namespace Engine {

// Pointer input (mouse or touch, one pointer), as seen by the current frame. A backend or the
// headless driver feeds events between frames; each frame takes the events fed before it.
// Screen coordinates are pixels with the origin at the top left.
class Input {
public:
    // The primary button or touch was released during this frame, away from every user-interface
    // element: a release on a button, panel or overlay belongs to the UI and never reaches the world.
    static bool GetPointerUp();
    static bool GetPointerDown(); // it was pressed during this frame
    static bool GetPointerHeld(); // it is down at the end of this frame
    static glm::vec2 PointerPosition();

    static void FeedPointerDown(glm::vec2 position);
    static void FeedPointerUp(glm::vec2 position);
    static void FeedPointerMove(glm::vec2 position);
};

} // namespace Engine
