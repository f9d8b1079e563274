/*
 * Turns each level trigger into a named analytics event carrying the level number. The three
 * handlers differ only in the event type they pass to SendAnalyticsProgressEvent, which refills
 * the shared parameter object, reports it and has the buffered events sent.
 */
#include "game/analytics/AnalyticsControllerPmTracker.h"

#include "data/LevelIndex.h"
#include "engine/services/AnalyticsService.h"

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
    // Reached only by a value outside the enumeration, which is then reported as a start.
    return "level_start";
}

int LevelNumber(int levelIndex) {
    return GameData::LevelIndex::Number(levelIndex);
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
    // The index is read when the event fires, so the report carries whatever level is current at
    // that moment.
    trackerReportData["level"] = LevelNumber(_ctx.levelIndex.Value());
    auto& service = Engine::AnalyticsService::Current();
    service.ReportEvent(EventName(eventType), trackerReportData);
    service.SendBufferedEvents();
}

} // namespace Game
