/*
 * Builds one running game and switches its levels. The constructor creates the features in a fixed
 * order and hands them the observables and triggers held here, through which they reach each other
 * and this class. A request to play something arrives as an event; its handler sets the play mode
 * and the level info, then calls BuildLevel, which reads both and swaps the level entity. Pack
 * levels report to the game's own triggers and levels played from the map to a separate set, so
 * GamePM does not hear how the latter end.
 */
#include "game/GameEntity.h"

#include "data/LevelIndex.h"
#include "engine/log/Log.h"
#include "framework/ads/AdsControllerEntity.h"
#include "game/GamePM.h"
#include "game/GameProfileEntity.h"
#include "game/aids/TakeBackEntity.h"
#include "game/analytics/AnalyticsControllerEntity.h"
#include "game/level/LevelEntity.h"
#include "game/progress/CalendarDay.h"
#include "game/progress/DailyLevel.h"
#include "game/progress/LevelMapEntity.h"
#include "game/settings/SettingsEntity.h"
#include "game/sound/SoundEntity.h"
#include "game/ui/MainScreenEntity.h"

namespace Game {

GameEntity::GameEntity(const Ctx& ctx)
    : _ctx(ctx) {
    std::string fault;
    _record = LevelRecord::Load(fault);
    if (!fault.empty())
        Engine::Log::WarningFormat("GameEntity: the level record is unreadable ({0}); starting a new one",
                                   fault);
    // Subscribed before the profile is loaded, so a stored index of 3 also becomes the shown index
    // before the main screen is created. Outside Pack mode changes of the level index are not
    // copied; LoadLevel and BackToPack bring the two together again.
    AddUnsafe(_levelIndex.Subscribe([this](int index) {
        if (_playMode.Value() == PlayMode::Pack)
            _shownLevelIndex.SetValue(index);
    }));
    CreateGameProfileEntity();
    // GamePM picks and announces a level in its own constructor, so the stored index has to be in
    // _levelIndex by now; created before the profile, it would announce the level for index 0.
    CreatePm();
    CreateMainScreenUIEntity();
    CreateAnalyticsControllerEntity();
    CreateAdsControllerEntity();
    CreateSoundEntity();
    CreateTakeBackEntity();
    CreateLevelMapEntity();
    CreateSettingsEntity();
    AddUnsafe(_onResetProgress.Subscribe([this] { ResetProgress(); }));
    AddUnsafe(
        _onRebuildLevel.SubscribeWithSkip([this](const LevelStartState* resume) { BuildLevel(resume); }));
    AddUnsafe(_onPlayLevelAgain.SubscribeWithSkip([this](int position) { PlayPackLevelAgain(position); }));
    AddUnsafe(_onPlayDaily.Subscribe([this] { PlayDaily(); }));
    AddUnsafe(_onBackToPack.Subscribe([this] { BackToPack(); }));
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
        .levelIndex = _shownLevelIndex,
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
    // The addresses below point into this object and CreateTakeBackEntity dereferences it, so it
    // has to be made before both and stay in place while those features live.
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
    _soundEntity = AddUnsafe(std::make_shared<SoundEntity>(SoundEntity::Ctx{
        .gameState = _gameState,
        .onStartCalled = _onStartCalled,
        .onContinueCalled = _onContinueCalled,
        .onRestartCalled = _onRestartCalled,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.contentProvider,
    }));
}

void GameEntity::CreateTakeBackEntity() {
    _takeBack = AddUnsafe(std::make_shared<TakeBackEntity>(TakeBackEntity::Ctx{
        .gameState = _gameState,
        .level = _levelEntity,
        .onRebuildLevel = _onRebuildLevel,
        .onLevelBuilt = _onLevelBuilt,
        .levelIndex = _shownLevelIndex,
        .ads = {.onRewardedAdRequest = _adsEvents->onRewardedAdRequest,
                .onAdAvailableCheck = _adsEvents->onAdAvailableCheck,
                .onAdStartAttempt = _adsEvents->onAdStartAttempt,
                .onAdWatch = _adsEvents->onAdWatch},
        .uiRoot = _ctx.uiRoot,
    }));
}

void GameEntity::CreateLevelMapEntity() {
    AddUnsafe(std::make_shared<LevelMapEntity>(LevelMapEntity::Ctx{
        .gameState = _gameState,
        .levelIndex = _levelIndex,
        .shownLevelIndex = _shownLevelIndex,
        .playMode = _playMode,
        .record = _record,
        .levelCount = static_cast<int>(_ctx.contentProvider->LevelCount()),
        .onStartCalled = _onStartCalled,
        .onPlayLevelAgain = _onPlayLevelAgain,
        .onPlayDaily = _onPlayDaily,
        .onBackToPack = _onBackToPack,
        .onLevelWin = _onLevelWin,
        .onSideWin = _onSideWin,
        .onSideLoss = _onSideLoss,
        .onLevelBuilt = _onLevelBuilt,
        .uiRoot = _ctx.uiRoot,
    }));
}

// Runs after CreateSoundEntity, whose entity supplies the mute state and the toggle; before that
// _soundEntity is null.
void GameEntity::CreateSettingsEntity() {
    AddUnsafe(std::make_shared<SettingsEntity>(SettingsEntity::Ctx{
        .gameState = _gameState,
        .muted = _soundEntity->Muted(),
        .onSoundToggle = _soundEntity->OnSoundToggle(),
        .onResetProgress = _onResetProgress,
        .uiRoot = _ctx.uiRoot,
    }));
}

// Everything won is forgotten and play starts again from the first level, on the start screen.
void GameEntity::ResetProgress() {
    _record = LevelRecord{};
    _record.Save();
    // GameProfileEntity writes the stored index only at a level start, so the zero reaches the
    // save when _onLevelStart next fires.
    _levelIndex.SetValue(0);
    const GameData::LevelInfo* first = _ctx.contentProvider->Level(0);
    if (first == nullptr)
        return;
    _playMode.SetValue(PlayMode::Pack);
    _levelInfo.SetValue(first);
    BuildLevel(nullptr);
    _gameState.SetValue(GameState::START);
}

// The argument is unused because GamePM has put the same level into _levelInfo before announcing
// it, and BuildLevel reads it there. A restart during a replay ends here too and returns to the
// pack: with the level index at 7 and position 2 on show, the shown index goes back to 7.
void GameEntity::LoadLevel(const GameData::LevelInfo* /*levelInfo*/) {
    _playMode.SetValue(PlayMode::Pack);
    _shownLevelIndex.SetValue(_levelIndex.Value());
    BuildLevel(nullptr);
}

void GameEntity::PlayPackLevelAgain(int position) {
    // A negative position is caught before the cast, which would turn -1 into the largest
    // std::size_t.
    const GameData::LevelInfo* level =
        position < 0 ? nullptr : _ctx.contentProvider->Level(static_cast<std::size_t>(position));
    if (level == nullptr)
        return;
    // _levelIndex stays as it is, so playing an old level again does not move the player's place
    // in the pack. The phase is set last, when the new level has already been built.
    _playMode.SetValue(PlayMode::Replay);
    _shownLevelIndex.SetValue(position);
    _levelInfo.SetValue(level);
    BuildLevel(nullptr);
    _gameState.SetValue(GameState::ACTION);
}

void GameEntity::PlayDaily() {
    auto daily = DailyLevel::Make(CalendarDay::Today());
    if (!daily)
        return;
    _playMode.SetValue(PlayMode::Daily);
    _levelInfo.SetValue(daily.get());
    // An earlier day's board is kept one more time round: the objects that show it go at the frame's end.
    BuildLevel(nullptr);
    // Retiring has to come before the new board is stored, or that assignment would free the
    // previous board at once. For boards A, B and C played in turn, playing C retires B and frees
    // A.
    _retiredDailyLevel = std::move(_dailyLevel);
    _dailyLevel = std::move(daily);
    _gameState.SetValue(GameState::ACTION);
}

// Back from a level played from the map to the pack's level at the index, on the start screen. Its
// start was reported when it was first built, so it is not reported again.
void GameEntity::BackToPack() {
    if (_playMode.Value() == PlayMode::Pack)
        return;
    const GameData::ContentProvider& content = *_ctx.contentProvider;
    _playMode.SetValue(PlayMode::Pack);
    _shownLevelIndex.SetValue(_levelIndex.Value());
    // The index maps to a position in the same way as in GamePM::LoadLevel, so the same level
    // comes back. With an empty catalogue the null makes BuildLevel remove the old level and build
    // none.
    _levelInfo.SetValue(content.LevelCount() == 0 ? nullptr
                                                  : content.Level(GameData::LevelIndex::Position(
                                                        _levelIndex.Value(), content.LevelCount())));
    // Passing a default state instead of null marks the level as resumed, so _onLevelBuilt carries
    // true.
    const LevelStartState fresh;
    BuildLevel(&fresh);
    _gameState.SetValue(GameState::START);
}

// The mode and the level info must be set before the call. A rebuild asked for through
// _onRebuildLevel changes neither, so it gets the same level again, in the same mode.
void GameEntity::BuildLevel(const LevelStartState* resume) {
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
    // With the pack's triggers a won replay would reach GamePM and set the WIN phase, and its
    // start would save the profile; the side triggers keep such a level out of both.
    const bool pack = _playMode.Value() == PlayMode::Pack;
    _levelEntity = AddUnsafe(std::make_shared<LevelEntity>(LevelEntity::Ctx{
        .levelIndex = pack ? _levelIndex : _shownLevelIndex,
        .levelInfo = level,
        .onStart = pack ? _onLevelStart : _onSideStart,
        .onWin = pack ? _onLevelWin : _onSideWin,
        .onLoss = pack ? _onLevelLoss : _onSideLoss,
        .contentProvider = _ctx.contentProvider,
        .uiRoot = _ctx.uiRoot,
        .resume = resume,
        .withTutorial = _playMode.Value() != PlayMode::Daily,
        .lostAtDeadEnd = &_lostAtDeadEnd,
    }));
    // Sent after _levelEntity is assigned, so a listener that asks for the current level finds the
    // new one.
    _onLevelBuilt.Notify(resume != nullptr);
}

} // namespace Game
