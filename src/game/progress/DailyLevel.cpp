/*
 * Mixes a day's number into a 64-bit seed and has the generator build a level of fixed size and
 * medium difficulty from it.
 */
#include "game/progress/DailyLevel.h"

#include "engine/log/Log.h"
#include "levels/LevelGenerator.h"

namespace Game {

std::uint64_t DailyLevel::SeedFor(CalendarDay day) {
    // Spread neighbouring days apart (the generator's own stream takes it from there).
    std::uint64_t seed =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(day.days)) + 0x9E3779B97F4A7C15ULL;
    // Unsigned products wrap modulo 2^64, so overflow here is well defined and gives the same seed
    // everywhere.
    seed = (seed ^ (seed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27U)) * 0x94D049BB133111EBULL;
    return seed ^ (seed >> 31U);
}

std::unique_ptr<GameData::LevelInfo> DailyLevel::Make(CalendarDay day) {
    Levels::GeneratedLevel made = Levels::GenerateLevel(
        {.seed = SeedFor(day), .spots = Spots, .difficulty = Levels::Difficulty::Medium});
    if (!made.level)
        Engine::Log::ErrorFormat("DailyLevel: no level for {0}: {1}", day.ToText(), made.failure);
    // The move is needed because a member of a local object is not moved implicitly on return.
    return std::move(made.level);
}

} // namespace Game
