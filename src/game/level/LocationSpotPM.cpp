/*
 * Passes a cell's clicks on to the level together with its spot, and marks the cell visited at the
 * start or after a won fight there.
 */
#include "game/level/LocationSpotPM.h"

namespace Game {

LocationSpotPM::LocationSpotPM(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onClick.Subscribe([this] { OnClick(); }));
    AddUnsafe(
        _ctx.onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot spot) { OnFightEnd(isWinner, spot); }));
    if (_ctx.visitedAtStart)
        _ctx.isVisited.SetValue(true);
}

void LocationSpotPM::OnClick() {
    _ctx.onLocationSpotClick.Notify(_ctx.locationSpotInfo);
}

void LocationSpotPM::OnFightEnd(bool isWinner, Spot spot) {
    // Every cell hears every fight's end, so the id picks out its own.
    if (isWinner && spot != nullptr && spot->id == _ctx.locationSpotInfo->id)
        _ctx.isVisited.SetValue(true);
}

} // namespace Game
