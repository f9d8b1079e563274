/*
 * Delays showing the win root by one routine step, hides it directly in other phases, and passes
 * button presses to the continue trigger.
 */
#include "game/ui/WinScreenUIView.h"

#include "engine/reactive/Observable.h"

namespace Game {

void WinScreenUIView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    if (playButton)
        playButton->AddListener([this] { _ctx->onContinueCalled.Notify(); });
    Engine::AddTo(_ctx->gameState.Subscribe([this](GameState state) { OnGameStateChange(state); }), *this);
}

void WinScreenUIView::OnGameStateChange(GameState state) {
    if (state == GameState::WIN) {
        StartRoutine(EnableScreenWithDelay());
        return;
    }
    if (viewRoot)
        viewRoot->SetActive(false);
}

std::function<bool()> WinScreenUIView::EnableScreenWithDelay() {
    // The flag lives in the closure, so each WIN starts a fresh count: the first call returns true
    // and the second shows the root and returns false.
    return [this, resumed = false]() mutable {
        if (!resumed) {
            resumed = true;
            return true;
        }
        if (viewRoot)
            viewRoot->SetActive(true);
        return false;
    };
}

} // namespace Game
