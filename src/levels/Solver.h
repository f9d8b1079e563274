#pragma once

#include "data/LevelInfo.h"
#include "levels/SearchBudget.h"
#include "levels/SolveResult.h"

#include <cstddef>

namespace Levels {

// The default number of distinct search states the solver examines before it gives up.
inline constexpr std::size_t DefaultStateBudget = 1'000'000;

// Decides whether a level can be won under the game's rules: the fighter moves from its current spot
// only to an unvisited spot in that spot's own connections (the first move uses the spawn record's
// list), wins a fight only with strictly more hit points than the spot and then adds the spot's hit
// points to its own, and wins the level once every non-empty spot other than the spawn is visited.
// A won fight after which no unvisited spot is listed, while some remain, loses the level; the
// search never continues from such a state, so it respects that rule.
//
// Exact depth-first search with memoisation of the states known to lose; a state is the current
// spot and the set of visited spots (the hit points follow from that set). Boards of more than 64
// enemy spots, or searches beyond stateBudget states, are answered with Verdict::TooLarge.
// Safe for any LevelInfo: ids outside the board are ignored.
SolveResult Solve(const GameData::LevelInfo& level, std::size_t stateBudget = DefaultStateBudget);
// The same search within a budget of states and, if it says so, of time.
SolveResult Solve(const GameData::LevelInfo& level, SearchBudget budget);

// How a player who does not look ahead chooses among the spots the current one lists.
enum class GreedyChoice {
    WeakestFirst,          // the spot with the fewest hit points
    StrongestBeatableFirst // the spot with the most hit points that the fighter still beats
};

// Plays the level choosing greedily; Verdict::Winnable when that wins, otherwise Unwinnable with the
// order played and why it lost.
SolveResult PlayGreedy(const GameData::LevelInfo& level, GreedyChoice choice);

} // namespace Levels
