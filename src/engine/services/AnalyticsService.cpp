/*
 * Chooses where analytics calls go: to the installed service, or to a local one created the first
 * time it is needed.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/services/LocalAnalyticsService.h"

namespace Engine {

namespace {
IAnalyticsService* installed = nullptr;
} // namespace

IAnalyticsService& AnalyticsService::Current() {
    if (installed != nullptr)
        return *installed;
    static LocalAnalyticsService fallback;
    return fallback;
}

void AnalyticsService::SetCurrent(IAnalyticsService* service) {
    installed = service;
}

} // namespace Engine
