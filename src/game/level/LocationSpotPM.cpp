/*
 * Turns a spot's bare tap into a level event that names the spot, and raises the visited flag at
 * the start or on a won fight; nothing here lowers it.
 */
#include "game/level/LocationSpotPM.h"

namespace Game {

LocationSpotPM::LocationSpotPM(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onClick.Subscribe([this] { OnClick(); }));
    AddUnsafe(
        _ctx.fightEnds.Subscribe(_ctx.locationSpotInfo, [this](bool isWinner) { OnFightEnd(isWinner); }));
    if (_ctx.visitedAtStart)
        _ctx.isVisited.SetValue(true);
}

void LocationSpotPM::OnClick() {
    _ctx.onLocationSpotClick.Notify(_ctx.locationSpotInfo);
}

void LocationSpotPM::OnFightEnd(bool isWinner) {
    if (isWinner)
        _ctx.isVisited.SetValue(true);
}

} // namespace Game
