/*
 * Builds the four screen entities of the interface layer in the constructor and hands each to
 * AddUnsafe, keeping no other reference to them here. Control goes one way: the shared game state,
 * the triggers and the level index pass from the context into each child, which makes its own
 * screen under the common uiRoot. After construction nothing here calls the children again; they
 * follow the observables they were given. Reordering the constructor's calls changes which screen
 * covers which.
 */
#include "game/ui/MainScreenEntity.h"

#include "game/ui/GameOverScreenUIEntity.h"
#include "game/ui/LevelInfoScreenUIEntity.h"
#include "game/ui/StartScreenUIEntity.h"
#include "game/ui/WinScreenUIEntity.h"

#include <memory>

namespace Game {

// Creation order is drawing order: start, win, caption, game over (the last on top).
MainScreenEntity::MainScreenEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateStartScreenUIEntity();
    CreateWinScreenUIEntity();
    CreateLevelInfoScreenUIEntity();
    CreateGameOverScreenUIEntity();
}

void MainScreenEntity::CreateStartScreenUIEntity() {
    AddUnsafe(std::make_shared<StartScreenUIEntity>(StartScreenUIEntity::Ctx{
        .gameState = _ctx.gameState,
        .onStartCalled = _ctx.onStartCalled,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.templatesProvider,
    }));
}

void MainScreenEntity::CreateWinScreenUIEntity() {
    AddUnsafe(std::make_shared<WinScreenUIEntity>(WinScreenUIEntity::Ctx{
        .gameState = _ctx.gameState,
        .onContinueCalled = _ctx.onContinueCalled,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.templatesProvider,
    }));
}

void MainScreenEntity::CreateLevelInfoScreenUIEntity() {
    AddUnsafe(std::make_shared<LevelInfoScreenUIEntity>(LevelInfoScreenUIEntity::Ctx{
        .levelIndex = _ctx.levelIndex,
        .gameState = _ctx.gameState,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.templatesProvider,
    }));
}

void MainScreenEntity::CreateGameOverScreenUIEntity() {
    // The dead-end flag goes on as a pointer and may be null, unlike gameState, which is a
    // reference.
    AddUnsafe(std::make_shared<GameOverScreenUIEntity>(GameOverScreenUIEntity::Ctx{
        .gameState = _ctx.gameState,
        .onRestartCalled = _ctx.onRestartCalled,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.templatesProvider,
        .lostAtDeadEnd = _ctx.lostAtDeadEnd,
    }));
}

} // namespace Game
