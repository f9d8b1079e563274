#pragma once

#include "engine/services/IAnalyticsService.h"

namespace Engine {

// The analytics service the app installed (not owned). With none installed, events go to a local
// service that writes no file.
class AnalyticsService {
public:
    static IAnalyticsService& Current();
    // nullptr goes back to the local fallback.
    static void SetCurrent(IAnalyticsService* service);
};

} // namespace Engine
