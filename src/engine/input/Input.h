#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace Engine {

// Pointer input (mouse or touch, one pointer), as seen by the current frame. A backend or the
// headless driver feeds events between frames; each frame takes the events fed before it.
// Screen coordinates are pixels with the origin at the top left.
class Input {
public:
    static bool GetPointerUp();   // the primary button or touch was released during this frame
    static bool GetPointerDown(); // it was pressed during this frame
    static bool GetPointerHeld(); // it is down at the end of this frame
    static glm::vec2 PointerPosition();

    static void FeedPointerDown(glm::vec2 position);
    static void FeedPointerUp(glm::vec2 position);
    static void FeedPointerMove(glm::vec2 position);
};

// The state behind Input, owned by the runtime.
class InputState {
public:
    InputState() { pending_.reserve(16); }
    void FeedDown(glm::vec2 p) { pending_.push_back({Kind::Down, p}); }
    void FeedUp(glm::vec2 p) { pending_.push_back({Kind::Up, p}); }
    void FeedMove(glm::vec2 p) { pending_.push_back({Kind::Move, p}); }

    // Takes the events fed since the last frame.
    void BeginFrame();

    bool released = false;
    bool pressed = false;
    bool held = false;
    glm::vec2 position{0.0f};

private:
    enum class Kind { Down, Up, Move };
    struct Event {
        Kind kind;
        glm::vec2 position;
    };
    std::vector<Event> pending_;
};

} // namespace Engine
