#pragma once

#include "data/LocationSpotInfo.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/player/PlayerStatePMBase.h"

namespace Game::PlayerStates {

// FIGHTING: the fight plays; its end returns the fighter to WAITING (won) or GAMEOVER (lost).
class PlayerFightingStatePM final : public PlayerStatePMBase {
public:
    struct Ctx {
        Vessik::Reactive::ReactiveEvent<bool>& playFight;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightEnd;
        bool playerIsWinner;
    };

    PlayerFightingStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx);

private:
    void OnFightEnd(bool isPlayerWinner, const GameData::LocationSpotInfo* spot);

    const Ctx _ctx;
};

} // namespace Game::PlayerStates
