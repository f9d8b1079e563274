#pragma once

#include "render/WindowListener.h"

namespace Engine {
class Runtime;
}

namespace Play {

// Turns what the window reports into the engine's input and the application's pause: pointer shares
// of the window become pixels of the game's screen.
class SessionPointer final : public Render::WindowListener {
public:
    explicit SessionPointer(Engine::Runtime& runtime)
        : runtime_(runtime) {}

    void OnPointerDown(glm::vec2 share) override;
    void OnPointerUp(glm::vec2 share) override;
    void OnPointerMove(glm::vec2 share) override;
    void OnSuspend(bool suspended) override;
    void OnCloseRequested() override { closeRequested_ = true; }

    bool CloseRequested() const { return closeRequested_; }
    bool Suspended() const { return suspended_; }

private:
    glm::vec2 ToScreen(glm::vec2 share) const;

    Engine::Runtime& runtime_;
    bool closeRequested_ = false;
    bool suspended_ = false;
};

} // namespace Play
