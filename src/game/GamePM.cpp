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
    const auto& levels = _ctx.contentProvider->Levels();
    if (levels.empty()) {
        Engine::Log::Error("GamePM: the content provider holds no level; nothing to load");
        return;
    }
    const GameData::LevelInfo* level =
        levels[GameData::LevelIndex::Position(_ctx.levelIndex.Value(), levels.size())];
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
    _ctx.levelIndex.SetValue(GameData::LevelIndex::Next(index));
    _ctx.gameState.SetValue(GameState::START);
    LoadLevel();
    _ctx.onInterstitialMilestoneReached.Notify(_ctx.levelIndex.Value());
}

void GamePM::SetTargetFrameRate() {
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
}

} // namespace Game
