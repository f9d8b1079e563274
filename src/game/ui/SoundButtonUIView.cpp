/*
 * Drives two sound buttons that share one trigger and one muted value. The phase decides which
 * button is visible, and the muted value sets the text of both labels, including the hidden one,
 * so a label is already right when its button appears.
 */
#include "game/ui/SoundButtonUIView.h"

#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"

namespace Game {

void SoundButtonUIView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    Engine::AddTo(_ctx->gameState.Subscribe([this](GameState state) { Show(state); }), *this);
    Engine::AddTo(_ctx->muted.Subscribe([this](bool muted) { Label(muted); }), *this);
    for (Engine::Button* button : {startButton.Get(), cornerButton.Get()})
        if (button)
            button->AddListener([this] { _ctx->onSoundToggle.Notify(); });
}

// Tests the whole hierarchy, so a button that is itself active under a hidden parent is passed
// over.
Engine::Button* SoundButtonUIView::ShownButton() const {
    for (Engine::Button* button : {startButton.Get(), cornerButton.Get()})
        if (button && button->GetGameObject().ActiveInHierarchy())
            return button;
    return nullptr;
}

// In phases other than START and ACTION both buttons are hidden.
void SoundButtonUIView::Show(GameState state) {
    if (startButton)
        startButton->GetGameObject().SetActive(state == GameState::START);
    if (cornerButton)
        cornerButton->GetGameObject().SetActive(state == GameState::ACTION);
}

void SoundButtonUIView::Label(bool muted) {
    if (startLabel)
        startLabel->text = muted ? offText : onText;
    if (cornerLabel)
        cornerLabel->text = muted ? cornerOffText : cornerOnText;
}

} // namespace Game
