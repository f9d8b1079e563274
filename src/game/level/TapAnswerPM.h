#pragma once

#include "data/LevelInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/PlayerState.h"
#include "game/level/TapAnswer.h"

namespace Game {

// Tells what each tap on a spot came to, once the rules have had it: taken (it set the target),
// refused, or met a busy fighter. Made after the level's rules, so it hears each tap after them.
class TapAnswerPM final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveEvent<Spot>& onLocationSpotClick;
        const Engine::ReadOnlyObservableValue<Spot>& targetLocationSpot;
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        Vessik::Reactive::ReactiveEvent<TapAnswer, Spot>& onTapAnswered;
    };

    explicit TapAnswerPM(const Ctx& ctx);

private:
    const Ctx _ctx;
    // The rules set a target since the last tap was answered.
    bool _targetChanged = false;
};

} // namespace Game
