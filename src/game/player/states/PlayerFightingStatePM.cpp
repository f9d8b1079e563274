/*
 * Starts the fight on entry and leaves on the fight-end event, crediting the spot's hit points
 * first when the player has won.
 */
#include "game/player/states/PlayerFightingStatePM.h"

#include "engine/log/Log.h"

namespace Game::PlayerStates {

PlayerFightingStatePM::PlayerFightingStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx)
    : PlayerStatePMBase(baseCtx)
    , _ctx(ctx) {
    Engine::Log::Info("Player FIGHTING state is ON");
    BaseCtx().playerState.SetValue(PlayerState::FIGHTING);
    // Subscribed before playFight fires, so an end reported during that call would still be heard.
    AddUnsafe(_ctx.onFightEnd.SubscribeWithSkip(
        [this](bool isPlayerWinner, const GameData::LocationSpotInfo* spot) {
            OnFightEnd(isPlayerWinner, spot);
        }));
    _ctx.playFight.Notify(_ctx.playerIsWinner);
}

// Decides from the event's outcome, not from the stored one.
void PlayerFightingStatePM::OnFightEnd(bool isPlayerWinner, const GameData::LocationSpotInfo* spot) {
    Engine::Log::Info("Player FIGHTING State is OFF");
    if (isPlayerWinner) {
        // The gain must come before the request, so the next state starts with the new total; a
        // null spot adds nothing.
        GainHP(spot != nullptr ? spot->unitsHP : 0);
        // Last action: the request disposes this state.
        BaseCtx().nextStatePM.Notify(PlayerStateKind::Waiting, std::nullopt);
    } else {
        BaseCtx().nextStatePM.Notify(PlayerStateKind::GameOver, std::nullopt);
    }
}

} // namespace Game::PlayerStates
