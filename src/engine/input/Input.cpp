/*
 * Turns the pointer events queued between frames into one frame's state, kept in the current
 * runtime, which the static Input calls feed and read. Fed events stay unseen until BeginFrame
 * replays them in order.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"

namespace Engine {

void InputState::BeginFrame() {
    // These flags last one frame, while held and position carry over.
    released = false;
    releaseTakenByUi = false;
    pressed = false;
    // A press and release in one batch leave pressed and released both true and held false.
    for (const Event& e : pending_) {
        position = e.position;
        if (e.kind == Kind::Down) {
            pressed = true;
            held = true;
        } else if (e.kind == Kind::Up) {
            released = true;
            held = false;
        }
    }
    pending_.clear();
}

bool Input::GetPointerUp() {
    const InputState& input = Runtime::Current().input;
    return input.released && !input.releaseTakenByUi;
}
bool Input::GetPointerDown() {
    return Runtime::Current().input.pressed;
}
bool Input::GetPointerHeld() {
    return Runtime::Current().input.held;
}
glm::vec2 Input::PointerPosition() {
    return Runtime::Current().input.position;
}
void Input::FeedPointerDown(glm::vec2 p) {
    Runtime::Current().input.FeedDown(p);
}
void Input::FeedPointerUp(glm::vec2 p) {
    Runtime::Current().input.FeedUp(p);
}
void Input::FeedPointerMove(glm::vec2 p) {
    Runtime::Current().input.FeedMove(p);
}

} // namespace Engine
