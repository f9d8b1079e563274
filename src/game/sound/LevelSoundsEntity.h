#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "game/PlayerState.h"

#include <vector>

namespace Game {

// Tells the sound service what happens on the board: a tap taken (and the run it starts) or refused,
// the blows of a fight (at the pack's hit times after it starts), its outcome, the level won or lost. It only
// listens; it is made after the level rules, so a tap has been judged by the time it hears of it.
class LevelSoundsEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveEvent<Spot>& onLocationSpotClick;
        const Engine::ReadOnlyObservableValue<Spot>& targetLocationSpot;
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightStart;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLoss;
        const std::vector<float>& fightHits;
    };

    explicit LevelSoundsEntity(const Ctx& ctx);

private:
    void OnFightStart();

    const Ctx _ctx;
    bool _targetChanged = false;
};

} // namespace Game
