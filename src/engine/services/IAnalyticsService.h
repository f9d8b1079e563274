#pragma once

#include "engine/services/AnalyticsValue.h"

#include <string_view>

namespace Engine {

// The outside analytics service: events are reported into a buffer and sent when asked.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual void SendBufferedEvents() = 0;
};

} // namespace Engine
