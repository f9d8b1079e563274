#pragma once

#include "data/ContentProvider.h"
#include "data/GameSettings.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

namespace Game {

// The user-interface layer over the board: the start, win, level caption and game-over screens.
class MainScreenEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        Vessik::Reactive::ReactiveTrigger& onStartCalled;
        Vessik::Reactive::ReactiveTrigger& onContinueCalled;
        Vessik::Reactive::ReactiveTrigger& onRestartCalled;
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
        Engine::Transform* uiRoot;
        const GameData::ContentProvider* templatesProvider;
        const GameData::GameSettings* gameSettings;
        // Whether the level was lost at a dead end (the game-over screen words it so); none: never.
        const Engine::ReadOnlyObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    explicit MainScreenEntity(const Ctx& ctx);

private:
    void CreateStartScreenUIEntity();
    void CreateWinScreenUIEntity();
    void CreateLevelInfoScreenUIEntity();
    void CreateGameOverScreenUIEntity();

    const Ctx _ctx;
};

} // namespace Game
