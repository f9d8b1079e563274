/*
 * Passes window events on to the engine's runtime, and remembers a suspension so that the window
 * loop can hold its frames.
 */
#include "window/SessionPointer.h"

#include "engine/core/Runtime.h"

namespace Play {

// On a 720x1280 screen the share (0.5, 0.25) becomes the point (360, 320).
glm::vec2 SessionPointer::ToScreen(glm::vec2 share) const {
    return share * glm::vec2(runtime_.ScreenSize());
}

void SessionPointer::OnPointerDown(glm::vec2 share) {
    runtime_.input.FeedDown(ToScreen(share));
}

void SessionPointer::OnPointerUp(glm::vec2 share) {
    runtime_.input.FeedUp(ToScreen(share));
}

void SessionPointer::OnPointerMove(glm::vec2 share) {
    runtime_.input.FeedMove(ToScreen(share));
}

void SessionPointer::OnSuspend(bool suspended) {
    suspended_ = suspended;
    runtime_.SetApplicationPaused(suspended);
}

} // namespace Play
