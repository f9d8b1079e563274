#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "game/PlayerState.h"
#include "game/level/TapAnswer.h"

#include <vector>

namespace Game {

// Tells the sound service what happens on the board: a tap taken (and the run it starts), refused or
// met by a busy fighter, the blows of a fight (at the pack's hit times after it starts), its outcome,
// the level won or lost (a fight won at a dead end is heard as the loss alone). It only listens.
class LevelSoundsEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveEvent<TapAnswer, Spot>& onTapAnswered;
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightStart;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLoss;
        const std::vector<float>& fightHits;
        // Whether the fight that just ended leaves no road on; none: never.
        const Engine::ReadOnlyObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    explicit LevelSoundsEntity(const Ctx& ctx);

private:
    void OnFightStart();

    const Ctx _ctx;
};

} // namespace Game
