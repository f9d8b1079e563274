#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/PlayerState.h"

namespace Game {

// Keeps the last spot tapped while the fighter was busy (running or fighting) and taps it again the
// frame after the fighter waits once more; the rules then take it if it is still a move they accept.
// A tap kept when the level ends is dropped.
class BusyTapPM final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        Vessik::Reactive::ReactiveEvent<Spot>& onLocationSpotClick;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLoss;
    };

    explicit BusyTapPM(const Ctx& ctx);

    Spot Kept() const { return _kept; }

private:
    void OnLocationSpotClick(Spot spot);
    void OnPlayerState(PlayerState state);
    void TapKept();

    const Ctx _ctx;
    Spot _kept = nullptr;
    bool _replaying = false;
};

} // namespace Game
