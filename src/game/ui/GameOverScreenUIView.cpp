/*
 * Shows the game-over screen in GAMEOVER and turns a button press into the restart trigger.
 */
#include "game/ui/GameOverScreenUIView.h"

#include "engine/reactive/Observable.h"

namespace Game {

void GameOverScreenUIView::SetCtx(const Ctx& ctx) {
    // Stored first, because the lambdas below read _ctx after the argument may be gone.
    _ctx.emplace(ctx);
    if (playButton)
        playButton->AddListener([this] { _ctx->onRestartCalled.Notify(); });
    Engine::AddTo(_ctx->gameState.Subscribe([this](GameState state) { OnGameStateChange(state); }), *this);
}

void GameOverScreenUIView::OnGameStateChange(GameState state) {
    if (state == GameState::GAMEOVER) {
        // Read only when the state arrives, so lostAtDeadEnd must be set before GAMEOVER is; a
        // later change does not swap the words.
        const bool deadEnd = _ctx->lostAtDeadEnd != nullptr && _ctx->lostAtDeadEnd->Value();
        if (lossWords)
            lossWords->SetActive(!deadEnd);
        if (deadEndWords)
            deadEndWords->SetActive(deadEnd);
    }
    if (viewRoot)
        viewRoot->SetActive(state == GameState::GAMEOVER);
}

} // namespace Game
