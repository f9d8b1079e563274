#pragma once

#include "engine/services/AnalyticsValue.h"

#include <string_view>

namespace Game {

// Reports one event of the game's own controls to the analytics service and sends it at once, as
// the level events are.
class GameEvents {
public:
    static void Report(std::string_view name, const Engine::AnalyticsParameters& parameters = {});
};

} // namespace Game
