/*
 * Clicks made in TRANSITION or FIGHTING overwrite _kept. Entering WAITING starts a zero-delay
 * timer, and TapKept then sends the spot through the same click event it came from.
 */
#include "game/level/BusyTapPM.h"

#include "engine/reactive/Observable.h"

namespace Game {

BusyTapPM::BusyTapPM(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onLocationSpotClick.SubscribeWithSkip([this](Spot spot) { OnLocationSpotClick(spot); }));
    AddUnsafe(_ctx.playerState.Subscribe([this](PlayerState state) { OnPlayerState(state); }));
    AddUnsafe(_ctx.onWin.Subscribe([this] { _kept = nullptr; }));
    AddUnsafe(_ctx.onLoss.Subscribe([this] { _kept = nullptr; }));
}

void BusyTapPM::OnLocationSpotClick(Spot spot) {
    // A replayed tap comes back through this subscription. Without the flag, one that starts a
    // move at once could be kept and tapped again.
    if (_replaying || spot == nullptr)
        return;
    const PlayerState state = _ctx.playerState.Value();
    if (state == PlayerState::TRANSITION || state == PlayerState::FIGHTING)
        _kept = spot;
}

// Not from inside the state change: the waiting state is still being entered then.
void BusyTapPM::OnPlayerState(PlayerState state) {
    if (state != PlayerState::WAITING || _kept == nullptr)
        return;
    AddUnsafe(Engine::Observable::Timer(0.0, [this] { TapKept(); }));
}

void BusyTapPM::TapKept() {
    // Cleared before notifying, so one kept tap is sent at most once, even if two timers are
    // pending.
    const Spot spot = _kept;
    _kept = nullptr;
    if (spot == nullptr || _ctx.playerState.Value() != PlayerState::WAITING)
        return;
    _replaying = true;
    _ctx.onLocationSpotClick.Notify(spot);
    _replaying = false;
}

} // namespace Game
