#pragma once

#include "data/LevelInfo.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/PlayerState.h"

#include <vector>

namespace Game {

// The rules of one level: which taps become targets, how fights end, when the level is won or lost.
class LevelPM final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const GameData::LevelInfo* levelInfo;
        const Engine::ReadOnlyObservableValue<int>& playerHp;
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        Vessik::Reactive::ReactiveTrigger& onLevelStart;
        Vessik::Reactive::ReactiveTrigger& onLevelWin;
        Vessik::Reactive::ReactiveTrigger& onLevelLoss;
        const Engine::ReadOnlyObservableValue<Spot>& currentPlayerLocationSpot;
        Engine::ObservableValue<Spot>& targetLocationSpot;
        Engine::ObservableList<Spot>& unvisitedLocationSpots;
        const Vessik::Reactive::IReadOnlyReactiveEvent<Spot>& onLocationSpotClick;
        const Vessik::Reactive::IReadOnlyReactiveEvent<Spot>& onLocationSpotReached;
        Vessik::Reactive::ReactiveEvent<bool, Spot>& onFightStart;
        Vessik::Reactive::ReactiveEvent<bool, Spot>& onFightEnd;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool>& onFightAnimationEnd;
        // Set before a fight's end is announced: whether the fight won leaves no road on (the level is
        // then lost at a dead end). None keeps nothing.
        Engine::ObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    explicit LevelPM(const Ctx& ctx);

private:
    void OnLocationSpotClick(Spot locationSpotInfo);
    void SetTargetLocation(Spot locationSpotInfo);
    void OnLocationSpotReached(Spot locationSpotInfo);
    void HandleFight(Spot locationSpotInfo);
    void OnFightAnimationEnd(bool isWinner);
    bool IsTransitAvailable(Spot targetLocationSpotInfo) const;
    static bool IsLocationSpotsConnected(Spot locationSpotInfo, Spot targetLocationSpotInfo);
    bool CheckForLevelWin() const;
    bool CheckForLevelLoose() const;
    void FollowUnvisited();
    void CountUnvisited(Spot spot, int change);
    bool IsLevelSpot(Spot spot) const;
    bool IsUnvisited(Spot spot) const;

    const Ctx _ctx;
    // How often the unvisited list holds each of the level's spots, by id, kept as the list changes: a
    // tap and a fight's end look their spots up instead of scanning the list.
    std::vector<int> _unvisitedById;
    // Holds the spot from the fight's start to its end, because the animation's end event carries
    // only the result. Null between fights.
    Spot _fightingSpotInfo = nullptr;
};

} // namespace Game
