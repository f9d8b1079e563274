#pragma once

#include "engine/services/IAnalyticsService.h"

namespace Engine {

// The analytics service of the running session (Runtime::Current().services): the one its host
// installed, else a local service that writes no file.
class AnalyticsService {
public:
    static IAnalyticsService& Current();
};

} // namespace Engine
