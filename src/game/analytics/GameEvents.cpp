/*
 * Hands an event to the current analytics service, then flushes the buffer so that it does not
 * wait.
 */
#include "game/analytics/GameEvents.h"

#include "engine/services/AnalyticsService.h"

namespace Game {

void GameEvents::Report(std::string_view name, const Engine::AnalyticsParameters& parameters) {
    auto& service = Engine::AnalyticsService::Current();
    service.ReportEvent(name, parameters);
    service.SendBufferedEvents();
}

} // namespace Game
