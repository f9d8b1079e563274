/*
 * Moves the game between its phases and picks the pack level for the level index. Outcomes and
 * commands arrive as triggers; each handler sets the phase, and restart and continue then load a
 * level, which is published in levelInfo and announced through onLoadLevel.
 */
#include "game/GamePM.h"

#include "data/LevelIndex.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace Game {

GamePM::GamePM(const Ctx& ctx)
    : _ctx(ctx) {
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
    AddUnsafe(_ctx.onLevelWin.Subscribe([this] { onLevelWin(); }));
    AddUnsafe(_ctx.onLevelLoss.Subscribe([this] { OnLeveLoss(); }));
    AddUnsafe(_ctx.onStartCalled.Subscribe([this] { _ctx.gameState.SetValue(GameState::ACTION); }));
    AddUnsafe(_ctx.onRestartCalled.Subscribe([this] { OnRestart(); }));
    AddUnsafe(_ctx.onContinueCalled.Subscribe([this] { OnContinue(); }));
    _ctx.gameState.SetValue(GameState::START);
    LoadLevel();
}

void GamePM::LoadLevel() {
    const GameData::ContentProvider& content = *_ctx.contentProvider;
    if (content.LevelCount() == 0) {
        Engine::Log::Error("GamePM: the content provider holds no level; nothing to load");
        return;
    }
    // Read from its file the first time it is played; null when it cannot be (the provider says why).
    const GameData::LevelInfo* level =
        content.Level(GameData::LevelIndex::Position(_ctx.levelIndex.Value(), content.LevelCount()));
    if (level == nullptr)
        return;
    // Set before the notice, because GameEntity's handler ignores the argument and builds from
    // this value.
    _ctx.levelInfo.SetValue(level);
    _ctx.onLoadLevel.Notify(level);
}

void GamePM::onLevelWin() {
    _ctx.gameState.SetValue(GameState::WIN);
}

void GamePM::OnLeveLoss() {
    _ctx.gameState.SetValue(GameState::GAMEOVER);
}

void GamePM::OnRestart() {
    _ctx.gameState.SetValue(GameState::START);
    LoadLevel();
}

void GamePM::OnContinue() {
    const int index = _ctx.levelIndex.Value();
    // The index has to advance before LoadLevel, which reads it to choose the level; the milestone
    // notice below then carries the new index as well.
    _ctx.levelIndex.SetValue(GameData::LevelIndex::Next(index));
    _ctx.gameState.SetValue(GameState::START);
    LoadLevel();
    _ctx.onInterstitialMilestoneReached.Notify(_ctx.levelIndex.Value());
}

void GamePM::SetTargetFrameRate() {
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
}

} // namespace Game
