/*
 * Publishes GAMEOVER and fires playGameOver once on entry; with no subscription and no request for
 * a successor, it ends the chain of states.
 */
#include "game/player/states/PlayerGameOverStatePM.h"

#include "engine/log/Log.h"

namespace Game::PlayerStates {

PlayerGameOverStatePM::PlayerGameOverStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx)
    : PlayerStatePMBase(baseCtx)
    , _ctx(ctx) {
    Engine::Log::Info("Player GAMEOVER state is ON");
    BaseCtx().playerState.SetValue(PlayerState::GAMEOVER);
    _ctx.playGameOver.Notify();
}

} // namespace Game::PlayerStates
