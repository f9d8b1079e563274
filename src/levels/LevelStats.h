#pragma once

#include "data/LevelInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Levels {

// How many random plays the win rate is measured over, and the cap on counted winning orders.
inline constexpr int RandomPlays = 400;
inline constexpr std::uint64_t WinningOrdersCap = 100'000;

// Measures of how hard a level is.
struct LevelStats {
    // The share of RandomPlays seeded plays that win, choosing uniformly among the moves the rules
    // accept (every unvisited spot the current one lists, fights that lose included).
    double randomWinRate = 0.0;
    // The number of distinct winning orders, exact when below WinningOrdersCap; capped otherwise
    // (or when the count could not finish).
    std::uint64_t winningOrders = 0;
    bool ordersCapped = false;
    // The longest run of fights in the winning order each of which could not have been won before
    // the one ahead of it (its enemy has at least the hit points the fighter had before that fight).
    std::size_t longestFightChain = 0;
};

// The random win rate alone (cheap: used while generating).
double RandomWinRate(const GameData::LevelInfo& level, std::uint64_t seed = 1);

// winningOrder is the solver's order for a winnable level (empty otherwise).
LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder);

} // namespace Levels
