/*
 * Declares the owner of a fighter's view, label and current state. Values and events shared with
 * the rest of the level come in through Ctx, mostly by reference, so they must outlive the entity.
 * Those that pass only among the view, the label and the states are members here, which gives each
 * entity its own set.
 */
#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/PlayerState.h"
#include "game/level/LevelStartState.h"
#include "game/player/PlayerStateKind.h"
#include "game/player/PlayerStatePMBase.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>

namespace Game {

class PlayerView;

// The player's fighter in one level: seeds the shared hit points and spot, creates the view and its
// hit-point label, and runs the fighter's state machine (one live state at a time).
class PlayerEntity final : public Vessik::Framework::BaseDisposable {
public:
    // Nothing in here is owned. levelInfo and contentProvider are dereferenced without a check, so
    // both must be set; resume alone may be null.
    struct Ctx {
        Engine::ObservableValue<int>& playerHp;
        Engine::ObservableValue<PlayerState>& playerState;
        Engine::ObservableValue<glm::vec3>& playerPosition;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& startPlayerLocationSpot;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& currentPlayerLocationSpot;
        // Read-only on purpose of its type: the fighter follows the target but can't choose it.
        const Engine::ReadOnlyObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
        Vessik::Reactive::ReactiveEvent<const GameData::LocationSpotInfo*>& onLocationSpotReached;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightStart;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightEnd;
        // Raised by the view when the attack time is up, with the same winner flag it received
        // through playFight.
        Vessik::Reactive::ReactiveEvent<bool>& onFightAnimationEnd;
        const GameData::LevelInfo* levelInfo;
        const GameData::ContentProvider* contentProvider;
        // A level picked up again: where the fighter stands and with what; null for a fresh level.
        const LevelStartState* resume = nullptr;
    };

    explicit PlayerEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreateBaseStatePmCtx();
    void CreateView();
    void CreateHpInfoEntity();
    void SetStatePm(PlayerStates::PlayerStateKind statePmType, const std::optional<bool>& initialInfo);

    const Ctx _ctx;
    // Kept apart from the entity's list of disposables so that SetStatePm can end just the running
    // state.
    std::shared_ptr<Vessik::Framework::BaseDisposable> currentState;
    // Stays empty when the view could not be created, so test it before use.
    Engine::Ref<PlayerView> view;
    std::optional<PlayerStates::PlayerStatePMBase::Ctx> baseStatePmCtx;
    // Written by the view whenever the hit points change and handed to the label.
    Engine::ObservableValue<glm::vec3> modelScale;
    PlayerStates::PlayerStatePMBase::NextStateEvent nextStatePM;
    Vessik::Reactive::ReactiveEvent<bool> playFight;
    Vessik::Reactive::ReactiveTrigger playGameOver;
    Vessik::Reactive::ReactiveEvent<const GameData::LocationSpotInfo*> moveToLocationSpot;
};

} // namespace Game
