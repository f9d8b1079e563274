#include "game/level/TapAnswerPM.h"

namespace Game {

TapAnswerPM::TapAnswerPM(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.targetLocationSpot.SubscribeSkipCurrent(
        [this](Spot spot) { _targetChanged = spot != nullptr; }));
    AddUnsafe(_ctx.onLocationSpotClick.SubscribeWithSkip([this](Spot spot) {
        // A taken tap has set the fighter off already; any other left its phase as it was.
        const TapAnswer answer = _targetChanged                                     ? TapAnswer::Taken
                                 : _ctx.playerState.Value() == PlayerState::WAITING ? TapAnswer::Refused
                                                                                    : TapAnswer::Busy;
        _targetChanged = false;
        _ctx.onTapAnswered.Notify(answer, spot);
    }));
}

} // namespace Game
