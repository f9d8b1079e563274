#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LocationSpotConnection.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/PlayerState.h"
#include "game/level/CameraView.h"
#include "game/level/LevelStartState.h"
#include "game/level/SpotEvent.h"
#include "game/level/TapAnswer.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Game {

// The composition root of one level: the values the board shares, the level rules and the board
// (camera, spots, roads, fighter, enemies, fight effects, scenery and tutorial hint).
class LevelEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        Engine::ObservableValue<int>& levelIndex;
        const GameData::LevelInfo* levelInfo;
        Vessik::Reactive::ReactiveTrigger& onStart;
        Vessik::Reactive::ReactiveTrigger& onWin;
        Vessik::Reactive::ReactiveTrigger& onLoss;
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
        // A level picked up again where it was (an undo); null builds it fresh. A picked-up level
        // does not report a level start. Read during the construction only.
        const LevelStartState* resume = nullptr;
        // A level that is not the pack's (the day's) has no tutorial hint.
        bool withTutorial = true;
        // Whether the level was lost at a dead end (every fight won, no road on); none keeps nothing.
        Engine::ObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    explicit LevelEntity(const Ctx& ctx);

    // Read access for tools and tests.
    const GameData::LevelInfo* LevelInfo() const { return _ctx.levelInfo; }
    const Engine::ReadOnlyObservableValue<int>& PlayerHp() const { return _playerHp; }
    const Engine::ReadOnlyObservableValue<PlayerState>& CurrentPlayerState() const { return _playerState; }
    const Engine::ReadOnlyObservableValue<Spot>& CurrentPlayerLocationSpot() const {
        return _currentPlayerLocationSpot;
    }
    const Engine::ReadOnlyObservableValue<Spot>& TargetLocationSpot() const { return _targetLocationSpot; }
    const Engine::ReadOnlyObservableList<Spot>& UnvisitedLocationSpots() const {
        return _unvisitedLocationSpots;
    }
    Engine::GameObject* LevelBiom() const { return _levelBiom.Get(); }
    // The spots won so far, in order: what an undo rebuilds the level from.
    const std::vector<Spot>& FightsWon() const { return _fightsWon.fightsWon; }
    // The shown spot of this board entry, or null.
    Engine::GameObject* SpotObject(Spot spot) const;
    // Taps on spots, as the rules hear them.
    const Vessik::Reactive::IReadOnlyReactiveEvent<Spot>& OnLocationSpotClick() const {
        return _onLocationSpotClick;
    }

protected:
    void OnDispose() override;

private:
    void CreatePm();
    void ApplyResume();
    void RecordFights();
    void CreateBusyTapQueue();
    void BuildLevel();
    void CreateCamera();
    void CreateLocationSpots();
    void CreateLocationSpot(Spot locationSpotInfo, bool visitedAtStart);
    void CreateLocationRoads();
    void CreateLocationRoad(Spot spot1, Spot spot2);
    // One key for the ordered ends (smaller id first) of a road.
    static std::uint64_t PairKey(const GameData::LocationSpotConnection& connection);
    void CreatePlayerEntity();
    void CreateEnemyEntities();
    void CreateEnemyEntity(Spot locationSpotInfo, float scalePerHp, Spot beatenFrom);
    // For a picked-up level, the spot the fighter beat this one from; null when it is still to fight.
    Spot BeatenFrom(Spot spot) const;
    bool Resumed() const;
    bool ResumedMidway() const;
    void CreateFightKickFxEntity();
    void CreateFightBloodFxEntity();
    void CreateLevelBiom();
    void CreateTutorial();
    // Listens for the sounds; made last, after everything that judges what it hears.
    void CreateTapAnswers();
    void CreateLevelSounds();
    // The board entry with this id, or null (reported) when the id indexes no entry.
    Spot SpotAt(int id) const;

    const Ctx _ctx;
    Engine::ObservableValue<int> _playerHp{0};
    Engine::ObservableValue<PlayerState> _playerState{PlayerState::WAITING};
    Engine::ObservableValue<glm::vec3> _playerPosition{glm::vec3(0.0f)};
    Engine::ObservableValue<Spot> _startPlayerLocationSpot{nullptr};
    Engine::ObservableValue<Spot> _currentPlayerLocationSpot{nullptr};
    Engine::ObservableValue<Spot> _targetLocationSpot{nullptr};
    Engine::ObservableList<Spot> _unvisitedLocationSpots;
    Vessik::Reactive::ReactiveEvent<Spot> _onLocationSpotClick;
    Vessik::Reactive::ReactiveEvent<TapAnswer, Spot> _onTapAnswered;
    Vessik::Reactive::ReactiveEvent<Spot> _onLocationSpotReached;
    Vessik::Reactive::ReactiveEvent<bool, Spot> _onFightStart;
    Vessik::Reactive::ReactiveEvent<bool, Spot> _onFightEnd;
    Vessik::Reactive::ReactiveEvent<bool> _onFightAnimationEnd;
    // The same events told spot by spot, to the spots, roads and enemies they concern.
    SpotEvent<bool> _spotFightEnds;
    SpotEvent<TapAnswer> _spotTapAnswers;
    SpotEvent<> _spotTargeted;
    SpotEvent<bool> _spotFightStarts;
    Engine::Ref<Engine::GameObject> _levelBiom;
    Engine::Ref<CameraView> _cameraView;
    // Heard in place of the game's level start when a level is picked up again.
    Vessik::Reactive::ReactiveTrigger _onResumedStart;
    LevelStartState _fightsWon;
    std::vector<std::pair<Spot, Engine::Ref<Engine::GameObject>>> _spotObjects;
};

} // namespace Game
