#include "game/GameEntity.h"

#include "framework/ads/AdsControllerEntity.h"
#include "game/GamePM.h"
#include "game/GameProfileEntity.h"
#include "game/analytics/AnalyticsControllerEntity.h"
#include "game/level/LevelEntity.h"
#include "game/sound/SoundEntity.h"
#include "game/ui/MainScreenEntity.h"

namespace Game {

GameEntity::GameEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateGameProfileEntity();
    CreatePm();
    CreateMainScreenUIEntity();
    CreateAnalyticsControllerEntity();
    CreateAdsControllerEntity();
    CreateSoundEntity();
    // The replay of the level GamePM has just announced builds the first level, now that every
    // service exists.
    AddUnsafe(_onLoadLevel.Subscribe([this](const GameData::LevelInfo* levelInfo) { LoadLevel(levelInfo); }));
}

GameEntity::~GameEntity() = default;

void GameEntity::CreateGameProfileEntity() {
    _profileEntity = AddUnsafe(std::make_shared<GameProfileEntity>(GameProfileEntity::Ctx{
        .levelIndex = _levelIndex,
        .onLevelStart = _onLevelStart,
    }));
}

void GameEntity::CreatePm() {
    AddUnsafe(std::make_shared<GamePM>(GamePM::Ctx{
        .gameState = _gameState,
        .levelIndex = _levelIndex,
        .levelInfo = _levelInfo,
        .onLoadLevel = _onLoadLevel,
        .onLevelWin = _onLevelWin,
        .onLevelLoss = _onLevelLoss,
        .onStartCalled = _onStartCalled,
        .onContinueCalled = _onContinueCalled,
        .onRestartCalled = _onRestartCalled,
        .onInterstitialMilestoneReached = _onInterstitialMilestoneReached,
        .contentProvider = _ctx.contentProvider,
    }));
}

void GameEntity::CreateMainScreenUIEntity() {
    AddUnsafe(std::make_shared<MainScreenEntity>(MainScreenEntity::Ctx{
        .onStartCalled = _onStartCalled,
        .onContinueCalled = _onContinueCalled,
        .onRestartCalled = _onRestartCalled,
        .gameState = _gameState,
        .levelIndex = _levelIndex,
        .uiRoot = _ctx.uiRoot,
        .templatesProvider = _ctx.contentProvider,
        .gameSettings = &_ctx.contentProvider->Settings().GameSettings(),
        .lostAtDeadEnd = &_lostAtDeadEnd,
    }));
}

void GameEntity::CreateAnalyticsControllerEntity() {
    AddUnsafe(std::make_shared<AnalyticsControllerEntity>(AnalyticsControllerEntity::Ctx{
        .onLevelStart = _onLevelStart,
        .onLevelComplete = _onLevelWin,
        .onLevelFailed = _onLevelLoss,
        .levelIndex = _levelIndex,
    }));
}

void GameEntity::CreateAdsControllerEntity() {
    _adsEvents = std::make_unique<AdsEvents>();
    AddUnsafe(std::make_shared<Vessik::Ads::AdsControllerEntity>(Vessik::Ads::AdsControllerEntity::Ctx{
        .onBannerAdRequest = &_adsEvents->onBannerAdRequest,
        .onInterstitialAdRequest = &_adsEvents->onInterstitialAdRequest,
        .onRewardedAdRequest = &_adsEvents->onRewardedAdRequest,
        .onAdAvailableCheck = &_adsEvents->onAdAvailableCheck,
        .onAdStartAttempt = &_adsEvents->onAdStartAttempt,
        .onAdWatch = &_adsEvents->onAdWatch,
        .onInterstitialMilestoneReached = _onInterstitialMilestoneReached,
        .adsDisabled = nullptr,
        .settings = &_ctx.contentProvider->Settings().AdsSettings(),
    }));
}

void GameEntity::CreateSoundEntity() {
    AddUnsafe(std::make_shared<SoundEntity>(SoundEntity::Ctx{
        .gameState = _gameState,
        .onStartCalled = _onStartCalled,
        .onContinueCalled = _onContinueCalled,
        .onRestartCalled = _onRestartCalled,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.contentProvider,
    }));
}

void GameEntity::LoadLevel(const GameData::LevelInfo* /*levelInfo*/) {
    if (_levelEntity) {
        _levelEntity->Dispose();
        // The disposed level is no longer kept by the game: it is freed when the next one replaces it,
        // once the scene objects it made (destroyed at the end of this frame) can no longer reach it.
        Release(_levelEntity.get());
        _disposedLevelEntity = std::move(_levelEntity);
    }
    const GameData::LevelInfo* level = _levelInfo.Value();
    // No level was chosen (an empty catalogue, already reported by the game flow).
    if (level == nullptr)
        return;
    _levelEntity = AddUnsafe(std::make_shared<LevelEntity>(LevelEntity::Ctx{
        .levelIndex = _levelIndex,
        .levelInfo = level,
        .onStart = _onLevelStart,
        .onWin = _onLevelWin,
        .onLoss = _onLevelLoss,
        .contentProvider = _ctx.contentProvider,
        .uiRoot = _ctx.uiRoot,
        .lostAtDeadEnd = &_lostAtDeadEnd,
    }));
}

} // namespace Game
