/*
 * Shows the start root in START alone and passes button presses to the start trigger.
 */
#include "game/ui/StartScreenUIView.h"

#include "engine/reactive/Observable.h"

namespace Game {

void StartScreenUIView::SetCtx(const Ctx& ctx) {
    // The callbacks below read _ctx, so it has to be filled before they are registered.
    _ctx.emplace(ctx);
    Engine::AddTo(_ctx->gameState.Subscribe([this](GameState state) { OnGameStateChange(state); }), *this);
    if (playButton)
        playButton->AddListener([this] { _ctx->onStartCalled.Notify(); });
}

void StartScreenUIView::OnGameStateChange(GameState state) {
    if (viewRoot)
        viewRoot->SetActive(state == GameState::START);
}

} // namespace Game
