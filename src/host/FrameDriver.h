#pragma once

#include "platform/PlatformListener.h"

#include <functional>

namespace Engine {
class Runtime;
}
namespace Render {
class Renderer;
}

namespace Host {

// Drives a running game's frames for whatever hosts it: the native window, the web page and headless
// runs all go through here. Pointer shares become pixels of the runtime's screen; suspension pauses
// the application, and no frame steps it until it is resumed; a resize resizes the runtime's screen, which
// cameras and the UI follow; each frame steps the runtime by the real time (capped, so that a stall does not
// jump the game ahead) and, with a renderer, draws it at the screen's size.
class FrameDriver final : public Platform::PlatformListener {
public:
    // A frame longer than this (a stall, a debugger) advances the game by this much only.
    static constexpr double kLongestStep = 0.1;

    explicit FrameDriver(Engine::Runtime& runtime);

    // Frames are drawn by this renderer from now on (not owned; null draws nothing).
    void SetRenderer(Render::Renderer* renderer) { renderer_ = renderer; }
    // Called after each frame has been stepped and drawn (the page tells its loader about the first).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // Frames are wanted while this holds (the game has not been stopped).
    void SetRunning(bool running) { running_ = running; }

    void OnPointerDown(glm::vec2 share) override;
    void OnPointerUp(glm::vec2 share) override;
    void OnPointerMove(glm::vec2 share) override;
    void OnSuspend(bool suspended) override;
    void OnResize(glm::ivec2 pixels) override;
    bool OnFrame(double seconds) override;
    int TargetFrameRate() const override;
    void OnCloseRequested() override { closeRequested_ = true; }

    bool CloseRequested() const { return closeRequested_; }

private:
    glm::vec2 ToScreen(glm::vec2 share) const;

    Engine::Runtime& runtime_;
    Render::Renderer* renderer_ = nullptr;
    std::function<void()> afterFrame_;
    bool running_ = true;
    bool closeRequested_ = false;
};

} // namespace Host
