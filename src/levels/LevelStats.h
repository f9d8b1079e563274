#pragma once

#include "data/LevelInfo.h"
#include "levels/SearchBudget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Levels {

// The states the measures examine by default (the same answer on every machine).
inline constexpr std::size_t DefaultMeasureStates = 2'000'000;

// Measures of how hard a level is, taken over every state the level can reach (a state is the
// current spot and the set of visited spots), so that each is exact or plainly not known.
struct LevelStats {
    enum class Reach {
        Exact,      // every state was examined: the figures below are exact
        Unknown,    // the budget ran out first: only longestFightChain is known
        NotMeasured // the board is beyond what the measures take (see why)
    };
    Reach reach = Reach::Exact;
    std::string why;
    std::size_t states = 0; // states examined
    // The number of distinct winning orders; ordersOverflow when it passes 64 bits.
    std::uint64_t winningOrders = 0;
    bool ordersOverflow = false;
    // True when winningOrders is not an exact count (kept for readers of the older field).
    bool ordersCapped = false;
    // The chance that a player who chooses uniformly among the moves the rules accept (every
    // unvisited spot the current one lists, fights that lose included) wins.
    double randomWinRate = 0.0;
    // The chance that a thinking player wins who never starts a fight with fewer hit points than the
    // enemy and chooses uniformly among the fights they can win.
    double informedWinRate = 0.0;
    // States on a winning path where several fights can be won and some of them lose the level.
    int decisions = 0;
    // After such a wrong fight, how many more fights the player can still win before no fight is
    // left to win: the most over every wrong fight, and the mean.
    int longestBeforeWrongShows = 0;
    double meanBeforeWrongShows = 0.0;
    // The longest run of fights in the winning order each of which could not have been won before
    // the one ahead of it (its enemy has at least the hit points the fighter had before that fight).
    std::size_t longestFightChain = 0;
};

// winningOrder is the solver's order for a winnable level (empty otherwise).
LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder);
LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder,
                        SearchBudget budget);

} // namespace Levels
