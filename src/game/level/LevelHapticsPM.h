#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

namespace Game {

// Buzzes the device on a tap the rules take (a short one) and at the end of each fight (longer for
// a fight lost).
class LevelHapticsPM final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    static constexpr int TapMilliseconds = 15;
    static constexpr int WonMilliseconds = 40;
    static constexpr int LostMilliseconds = 120;

    struct Ctx {
        const Engine::ReadOnlyObservableValue<Spot>& targetLocationSpot;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
    };

    explicit LevelHapticsPM(const Ctx& ctx);

private:
    const Ctx _ctx;
};

} // namespace Game
