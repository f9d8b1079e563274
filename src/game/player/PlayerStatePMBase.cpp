/*
 * Adds to the shared hit points and logs the result; a gain is written as one new total.
 */
#include "game/player/PlayerStatePMBase.h"

#include "engine/log/Log.h"

namespace Game::PlayerStates {

void PlayerStatePMBase::GainHP(int hp) {
    SetHP(hp + _ctx.playerHP.Value());
}

void PlayerStatePMBase::SetHP(int newHP) {
    _ctx.playerHP.SetValue(newHP);
    Engine::Log::InfoFormat("Player hp: {0}", _ctx.playerHP.Value());
}

} // namespace Game::PlayerStates
