#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/ads/AdCallbackInfo.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

#include <memory>
#include <string>

namespace Game {

class GameProfileEntity;
class LevelEntity;

// The composition root of one running game: the state the whole game shares, the long-lived
// features (profile, game flow, screens, analytics, ads) and the current level.
class GameEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
    };

    explicit GameEntity(const Ctx& ctx);
    ~GameEntity() override;

    // Read access for tools and tests.
    const Engine::ReadOnlyObservableValue<GameState>& CurrentGameState() const { return _gameState; }
    const Engine::ReadOnlyObservableValue<int>& LevelIndex() const { return _levelIndex; }
    const Engine::ReadOnlyObservableValue<const GameData::LevelInfo*>& CurrentLevelInfo() const {
        return _levelInfo;
    }
    LevelEntity* CurrentLevel() const { return _levelEntity.get(); }
    // Tells tools whether a level entity is still alive after being replaced.
    std::weak_ptr<const LevelEntity> CurrentLevelHandle() const { return _levelEntity; }

private:
    // The events and triggers made for the ads controller alone.
    struct AdsEvents {
        Vessik::Reactive::ReactiveTrigger onBannerAdRequest;
        Vessik::Reactive::ReactiveTrigger onInterstitialAdRequest;
        Vessik::Reactive::ReactiveEvent<std::string> onRewardedAdRequest;
        Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdAvailableCheck;
        Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdStartAttempt;
        Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdWatch;
    };

    void CreateGameProfileEntity();
    void CreatePm();
    void CreateMainScreenUIEntity();
    void CreateAnalyticsControllerEntity();
    void CreateAdsControllerEntity();
    void CreateSoundEntity();
    void LoadLevel(const GameData::LevelInfo* levelInfo);

    const Ctx _ctx;
    Engine::ObservableValue<GameState> _gameState{GameState::START};
    Engine::ObservableValue<int> _levelIndex{0};
    // Set by the level being played: its loss came at a dead end (read by the game-over screen).
    Engine::ObservableValue<bool> _lostAtDeadEnd{false};
    Engine::ObservableValue<const GameData::LevelInfo*> _levelInfo{nullptr};
    Vessik::Reactive::ReactiveEvent<const GameData::LevelInfo*> _onLoadLevel;
    Vessik::Reactive::ReactiveTrigger _onLevelStart;
    Vessik::Reactive::ReactiveTrigger _onLevelWin;
    Vessik::Reactive::ReactiveTrigger _onLevelLoss;
    Vessik::Reactive::ReactiveTrigger _onStartCalled;
    Vessik::Reactive::ReactiveTrigger _onContinueCalled;
    Vessik::Reactive::ReactiveTrigger _onRestartCalled;
    Vessik::Reactive::ReactiveEvent<int> _onInterstitialMilestoneReached;
    std::shared_ptr<GameProfileEntity> _profileEntity;
    std::shared_ptr<LevelEntity> _levelEntity;
    // The level last replaced, already disposed and released; freed with the next replacement.
    std::shared_ptr<LevelEntity> _disposedLevelEntity;
    std::unique_ptr<AdsEvents> _adsEvents;
};

} // namespace Game
