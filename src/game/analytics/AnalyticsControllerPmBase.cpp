/*
 * Routes each level trigger to its virtual handler; the subscriptions go into the disposal list,
 * since the lambdas capture this.
 */
#include "game/analytics/AnalyticsControllerPmBase.h"

namespace Game {

AnalyticsControllerPmBase::AnalyticsControllerPmBase(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onLevelStart.Subscribe([this] { OnLevelStart(); }));
    AddUnsafe(_ctx.onLevelComplete.Subscribe([this] { OnLevelComplete(); }));
    AddUnsafe(_ctx.onLevelFailed.Subscribe([this] { OnLevelFailed(); }));
}

} // namespace Game
