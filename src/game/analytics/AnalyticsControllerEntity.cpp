/*
 * Wires the level triggers and the level index into a tracker, which is created together with the
 * entity.
 */
#include "game/analytics/AnalyticsControllerEntity.h"

#include "game/analytics/AnalyticsControllerPmTracker.h"

#include <memory>

namespace Game {

AnalyticsControllerEntity::AnalyticsControllerEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreatePMs();
}

void AnalyticsControllerEntity::CreatePMs() {
    const AnalyticsControllerPmBase::Ctx pmCtx{
        .onLevelStart = _ctx.onLevelStart,
        .onLevelComplete = _ctx.onLevelComplete,
        .onLevelFailed = _ctx.onLevelFailed,
        .levelIndex = _ctx.levelIndex,
    };
    // No member points to the tracker; the disposal list is what keeps it.
    AddUnsafe(std::make_shared<AnalyticsControllerPmTracker>(pmCtx));
}

} // namespace Game
