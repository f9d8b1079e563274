/*
 * Two subscriptions made in the constructor do the work: a new non-null target gives the tap buzz,
 * and a fight's end picks its length by the result.
 */
#include "game/level/LevelHapticsPM.h"

#include "engine/services/Vibration.h"

namespace Game {

LevelHapticsPM::LevelHapticsPM(const Ctx& ctx)
    : _ctx(ctx) {
    bool first = true;
    AddUnsafe(_ctx.targetLocationSpot.Subscribe([first](Spot spot) mutable {
        // The value held at subscription is no tap.
        if (!first && spot != nullptr)
            Engine::Vibration::Vibrate(TapMilliseconds);
        // Cleared even if the held value was null, so the first real target buzzes.
        first = false;
    }));
    AddUnsafe(_ctx.onFightEnd.SubscribeWithSkip([](bool isWinner, Spot) {
        Engine::Vibration::Vibrate(isWinner ? WonMilliseconds : LostMilliseconds);
    }));
}

} // namespace Game
