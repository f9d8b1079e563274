#pragma once

#include "framework/reactive/ReactiveTrigger.h"
#include "game/player/PlayerStatePMBase.h"

namespace Game::PlayerStates {

// GAMEOVER: final for this fighter; it reacts to nothing.
class PlayerGameOverStatePM final : public PlayerStatePMBase {
public:
    struct Ctx {
        Vessik::Reactive::ReactiveTrigger& playGameOver;
    };

    PlayerGameOverStatePM(const PlayerStatePMBase::Ctx& baseCtx, const Ctx& ctx);

private:
    const Ctx _ctx;
};

} // namespace Game::PlayerStates
