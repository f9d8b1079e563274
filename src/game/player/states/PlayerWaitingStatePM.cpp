/*
 * Publishes WAITING, then watches the target spot and asks for a transition once it differs from
 * the one seen on entry.
 */
#include "game/player/states/PlayerWaitingStatePM.h"

#include "engine/log/Log.h"

namespace Game::PlayerStates {

PlayerWaitingStatePM::PlayerWaitingStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx)
    : PlayerStatePMBase(baseCtx)
    , _ctx(ctx) {
    Engine::Log::Info("Player Waiting State is ON");
    BaseCtx().playerState.SetValue(PlayerState::WAITING);
    // After a won fight the target still holds the old spot. It is stored before subscribing, so
    // that value, if delivered at once, does not start another run.
    initialTargetLocation = _ctx.targetLocationSpot.Value();
    AddUnsafe(_ctx.targetLocationSpot.Subscribe(
        [this](const GameData::LocationSpotInfo* spot) { OnTargetLocationSpotChange(spot); }));
}

void PlayerWaitingStatePM::OnTargetLocationSpotChange(const GameData::LocationSpotInfo* spot) {
    if (spot == initialTargetLocation || spot == nullptr)
        return;
    Engine::Log::Info("Player Waiting State is OFF");
    // Last action: the request disposes this state.
    BaseCtx().nextStatePM.Notify(PlayerStateKind::Transition, std::nullopt);
}

} // namespace Game::PlayerStates
