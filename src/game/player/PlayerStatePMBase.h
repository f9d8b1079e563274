#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/PlayerState.h"
#include "game/player/PlayerStateKind.h"

#include <optional>

namespace Game::PlayerStates {

// What every state of the fighter's state machine shares. A state asks for its successor through
// nextStatePM as the last thing its handler does: the request disposes the asking state at once.
class PlayerStatePMBase : public Vessik::Framework::BaseDisposable {
public:
    // The request event: the kind of the next state and its initial info (only the fighting state
    // reads it, as "the player wins").
    using NextStateEvent = Vessik::Reactive::ReactiveEvent<PlayerStateKind, std::optional<bool>>;

    struct Ctx {
        Engine::ObservableValue<PlayerState>& playerState;
        NextStateEvent& nextStatePM;
        Engine::ObservableValue<int>& playerHP;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& currentPlayerLocationSpot;
    };

protected:
    explicit PlayerStatePMBase(const Ctx& ctx)
        : _ctx(ctx) {}

    const Ctx& BaseCtx() const { return _ctx; }
    void GainHP(int hp);

private:
    void SetHP(int newHP);

    const Ctx _ctx;
};

} // namespace Game::PlayerStates
