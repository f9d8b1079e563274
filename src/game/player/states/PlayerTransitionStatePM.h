#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/player/PlayerStatePMBase.h"

namespace Game::PlayerStates {

// TRANSITION: the fighter runs to the target; the fight start makes the target the current spot.
class PlayerTransitionStatePM final : public PlayerStatePMBase {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightStart;
        Vessik::Reactive::ReactiveEvent<const GameData::LocationSpotInfo*>& moveToLocationSpot;
    };

    PlayerTransitionStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx);

private:
    void OnFightStart(bool isWinner, const GameData::LocationSpotInfo* spot);

    const Ctx _ctx;
};

} // namespace Game::PlayerStates
