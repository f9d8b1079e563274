#pragma once

#include "data/LevelInfo.h"
#include "game/progress/CalendarDay.h"

#include <cstdint>
#include <memory>

namespace Game {

// The level of a calendar day: made by the level generator from a seed that is the date alone, so
// every player gets the same board on the same day and another board the next day.
class DailyLevel {
public:
    static constexpr int Spots = 9;

    static std::uint64_t SeedFor(CalendarDay day);
    // Null (logged) when the generator finds no board for the seed.
    static std::unique_ptr<GameData::LevelInfo> Make(CalendarDay day);
};

} // namespace Game
