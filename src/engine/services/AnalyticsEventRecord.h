#pragma once

#include "engine/services/AnalyticsValue.h"

#include <string>

namespace Engine {

// An analytics event as it was sent: the number of the send that carried it (counted from 1),
// its name and its parameters.
struct AnalyticsEventRecord {
    int batch = 0;
    std::string name;
    AnalyticsParameters parameters;

    friend bool operator==(const AnalyticsEventRecord&, const AnalyticsEventRecord&) = default;
};

} // namespace Engine
