#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/GameState.h"

namespace Game {

// The game flow: owns the game phase, chooses the level for the current index and reacts to the
// start, continue and restart commands and to the level's outcome.
class GamePM final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        Engine::ObservableValue<GameState>& gameState;
        Engine::ObservableValue<int>& levelIndex;
        Engine::ObservableValue<const GameData::LevelInfo*>& levelInfo;
        Vessik::Reactive::ReactiveEvent<const GameData::LevelInfo*>& onLoadLevel;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelLoss;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onStartCalled;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onContinueCalled;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onRestartCalled;
        Vessik::Reactive::ReactiveEvent<int>& onInterstitialMilestoneReached;
        const GameData::ContentProvider* contentProvider;
    };

    static constexpr int TargetFrameRate = 60;

    explicit GamePM(const Ctx& ctx);

private:
    void LoadLevel();
    void onLevelWin();
    void OnLeveLoss();
    void OnRestart();
    void OnContinue();
    void SetTargetFrameRate();

    const Ctx _ctx;
};

} // namespace Game
