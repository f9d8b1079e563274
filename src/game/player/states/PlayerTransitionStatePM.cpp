/*
 * Sends the fighter to the target on entry, then waits for the fight start to hand over to the
 * fighting state.
 */
#include "game/player/states/PlayerTransitionStatePM.h"

#include "engine/log/Log.h"

namespace Game::PlayerStates {

PlayerTransitionStatePM::PlayerTransitionStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx)
    : PlayerStatePMBase(baseCtx)
    , _ctx(ctx) {
    Engine::Log::Info("Player TRANSITION state is ON");
    BaseCtx().playerState.SetValue(PlayerState::TRANSITION);
    // Listening begins before the move is requested, so a fight start raised at once is not
    // missed.
    AddUnsafe(_ctx.onFightStart.SubscribeWithSkip(
        [this](bool isWinner, const GameData::LocationSpotInfo* spot) { OnFightStart(isWinner, spot); }));
    _ctx.moveToLocationSpot.Notify(_ctx.targetLocationSpot.Value());
}

void PlayerTransitionStatePM::OnFightStart(bool isWinner, const GameData::LocationSpotInfo* /*spot*/) {
    Engine::Log::Info("Player TRANSITION State is OFF");
    // Takes the stored target, not the event's spot, and precedes the request so the fighting
    // state begins with the new current spot.
    BaseCtx().currentPlayerLocationSpot.SetValue(_ctx.targetLocationSpot.Value());
    // Last action: the request disposes this state.
    BaseCtx().nextStatePM.Notify(PlayerStateKind::Fighting, isWinner);
}

} // namespace Game::PlayerStates
