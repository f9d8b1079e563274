#pragma once

#include <map>
#include <string>
#include <variant>

namespace Engine {

// One parameter of an analytics event, and the parameters of an event by name.
using AnalyticsValue = std::variant<int, float, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

} // namespace Engine
