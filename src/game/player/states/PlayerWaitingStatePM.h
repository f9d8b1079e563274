#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "game/player/PlayerStatePMBase.h"

namespace Game::PlayerStates {

// WAITING: the fighter stands still until the level rules choose a new target.
class PlayerWaitingStatePM final : public PlayerStatePMBase {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
    };

    PlayerWaitingStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx);

private:
    void OnTargetLocationSpotChange(const GameData::LocationSpotInfo* spot);

    const Ctx _ctx;
    // The target already set when this state began (the spot just fought, after a won fight).
    const GameData::LocationSpotInfo* initialTargetLocation = nullptr;
};

} // namespace Game::PlayerStates
