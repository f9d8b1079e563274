#pragma once

#include "data/LevelInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/level/SpotEvent.h"

namespace Game {

// Forwards a spot's taps to the level and keeps the spot's visited flag.
class LocationSpotPM final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        Vessik::Reactive::ReactiveEvent<Spot>& onLocationSpotClick;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onClick;
        // The fights on this spot end; the fighter won them or not.
        const SpotEvent<bool>& fightEnds;
        bool visitedAtStart; // not among the level's unvisited spots when the board is built
        Engine::ObservableValue<bool>& isVisited;
        Spot locationSpotInfo;
    };

    explicit LocationSpotPM(const Ctx& ctx);

private:
    void OnClick();
    void OnFightEnd(bool isWinner);

    const Ctx _ctx;
};

} // namespace Game
