/*
 * Fetches the service from the current Runtime on each call, storing nothing.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/Runtime.h"

namespace Engine {

IAnalyticsService& AnalyticsService::Current() {
    return Runtime::Current().services.Analytics();
}

} // namespace Engine
