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
#include "game/PlayMode.h"
#include "game/level/LevelStartState.h"
#include "game/progress/LevelRecord.h"

#include <memory>
#include <string>

namespace Game {

class GameProfileEntity;
class LevelEntity;
class SoundEntity;
class TakeBackEntity;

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
    // What the player has won, as kept in the save.
    const LevelRecord& Record() const { return _record; }
    TakeBackEntity* TakeBack() const { return _takeBack.get(); }
    PlayMode Mode() const { return _playMode.Value(); }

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
    void CreateTakeBackEntity();
    void CreateLevelMapEntity();
    void CreateSettingsEntity();
    void ResetProgress();
    void LoadLevel(const GameData::LevelInfo* levelInfo);
    // Replaces the level entity with one for the current level: fresh, or picked up at `resume`.
    void BuildLevel(const LevelStartState* resume);
    void PlayPackLevelAgain(int position);
    void PlayDaily();
    void BackToPack();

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

    // The level index the caption shows: the level index, or the position of a level played again.
    Engine::ObservableValue<int> _shownLevelIndex{0};
    Vessik::Reactive::ReactiveEvent<const LevelStartState*> _onRebuildLevel;
    Vessik::Reactive::ReactiveEvent<bool> _onLevelBuilt;
    Vessik::Reactive::ReactiveEvent<int> _onPlayLevelAgain;
    Vessik::Reactive::ReactiveTrigger _onPlayDaily;
    Vessik::Reactive::ReactiveTrigger _onBackToPack;
    // The level triggers of a level played from the map: none of them is the game's.
    Vessik::Reactive::ReactiveTrigger _onSideStart;
    Vessik::Reactive::ReactiveTrigger _onSideWin;
    Vessik::Reactive::ReactiveTrigger _onSideLoss;
    Engine::ObservableValue<PlayMode> _playMode{PlayMode::Pack};
    LevelRecord _record;
    std::unique_ptr<GameData::LevelInfo> _dailyLevel;
    std::unique_ptr<GameData::LevelInfo> _retiredDailyLevel;
    std::shared_ptr<TakeBackEntity> _takeBack;
    std::shared_ptr<SoundEntity> _soundEntity;
    Vessik::Reactive::ReactiveTrigger _onResetProgress;
};

} // namespace Game
