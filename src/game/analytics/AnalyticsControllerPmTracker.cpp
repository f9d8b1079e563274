#include "game/analytics/AnalyticsControllerPmTracker.h"

#include "engine/services/AnalyticsService.h"

#include <cstdint>
#include <string_view>

namespace Game {

namespace {

std::string_view EventName(AnalyticsControllerPmTracker::AnalyticsEventType eventType) {
    switch (eventType) {
    case AnalyticsControllerPmTracker::AnalyticsEventType::START:
        return "level_start";
    case AnalyticsControllerPmTracker::AnalyticsEventType::FAIL:
        return "level_fail";
    case AnalyticsControllerPmTracker::AnalyticsEventType::COMPLETE:
        return "level_complete";
    }
    return "level_start";
}

// levelIndex + 1 in 32 bits, wrapping like the service's own integer arithmetic instead of
// overflowing at the largest index.
int LevelNumber(int levelIndex) {
    return static_cast<int>(static_cast<std::uint32_t>(levelIndex) + 1u);
}

} // namespace

AnalyticsControllerPmTracker::AnalyticsControllerPmTracker(const Ctx& ctx)
    : AnalyticsControllerPmBase(ctx) {}

void AnalyticsControllerPmTracker::OnLevelStart() {
    SendAnalyticsProgressEvent(AnalyticsEventType::START);
}

void AnalyticsControllerPmTracker::OnLevelComplete() {
    SendAnalyticsProgressEvent(AnalyticsEventType::COMPLETE);
}

void AnalyticsControllerPmTracker::OnLevelFailed() {
    SendAnalyticsProgressEvent(AnalyticsEventType::FAIL);
}

void AnalyticsControllerPmTracker::SendAnalyticsProgressEvent(AnalyticsEventType eventType) {
    trackerReportData.clear();
    trackerReportData["level"] = LevelNumber(_ctx.levelIndex.Value());
    auto& service = Engine::AnalyticsService::Current();
    service.ReportEvent(EventName(eventType), trackerReportData);
    service.SendBufferedEvents();
}

} // namespace Game
