#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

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
    // The release of this frame landed on a user-interface element, which handles it alone.
    bool releaseTakenByUi = false;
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
