#include "host/FrameDriver.h"

#include "engine/core/Runtime.h"
#include "render/Renderer.h"

#include <algorithm>

namespace Host {

FrameDriver::FrameDriver(Engine::Runtime& runtime)
    : runtime_(runtime) {}

glm::vec2 FrameDriver::ToScreen(glm::vec2 share) const {
    return share * glm::vec2(runtime_.ScreenSize());
}

void FrameDriver::OnPointerDown(glm::vec2 share) {
    runtime_.input.FeedDown(ToScreen(share));
}

void FrameDriver::OnPointerUp(glm::vec2 share) {
    runtime_.input.FeedUp(ToScreen(share));
}

void FrameDriver::OnPointerMove(glm::vec2 share) {
    runtime_.input.FeedMove(ToScreen(share));
}

void FrameDriver::OnSuspend(bool suspended) {
    if (runtime_.ApplicationPaused() != suspended)
        runtime_.SetApplicationPaused(suspended);
}

void FrameDriver::OnResize(glm::ivec2 pixels) {
    // A collapsed window keeps one pixel, which every projection and GL call accepts.
    runtime_.SetScreenSize(glm::max(pixels, glm::ivec2(1)));
}

bool FrameDriver::OnFrame(double seconds) {
    if (!running_)
        return false;
    const Engine::Runtime::Scope scope(runtime_);
    // A suspended game does not move, whoever keeps asking for frames (a headless run does).
    if (!runtime_.ApplicationPaused())
        runtime_.Step(std::clamp(seconds, 0.0, kLongestStep));
    if (renderer_)
        renderer_->Draw(runtime_, runtime_.ScreenSize());
    if (afterFrame_)
        afterFrame_();
    return running_;
}

int FrameDriver::TargetFrameRate() const {
    return runtime_.time.targetFrameRate;
}

} // namespace Host
