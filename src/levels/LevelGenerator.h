#pragma once

#include "data/LevelInfo.h"
#include "levels/BoardShape.h"
#include "levels/Difficulty.h"
#include "levels/LevelStats.h"
#include "levels/SolveResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Levels {

struct GeneratorOptions {
    std::uint64_t seed = 1;
    int spots = 16; // enemy spots on the smallest grid that holds them, when no shape is given
    Difficulty difficulty = Difficulty::Medium;
    std::optional<BoardShape> shape = std::nullopt; // the board's outline; its cells fix the number of spots
    std::optional<WinRateBand> band = std::nullopt; // the informed win rate asked for, else the difficulty's
    std::optional<int> decisions = std::nullopt; // the fewest real decisions asked for, else the difficulty's
    int startHp = 0; // the fighter's hit points at the start; 0: drawn from the seed
};

struct GeneratedLevel {
    std::unique_ptr<GameData::LevelInfo> level; // null when no board met the band
    SolveResult solved;                         // the solver's proof: a winning order
    LevelStats stats;                           // the measures the board was accepted on
    double randomWinRate = 0.0;
    int attempts = 0;
    std::string failure; // why there is no level
};

// The most states a generated board may have for its measures to be taken; a board with more is
// drawn again. A budget of states, not of time, keeps the output the same on every machine.
inline constexpr std::size_t GeneratorMeasureStates = 400'000;

// Makes a level on the board grid (3 units between spots, centred on the origin, ids row by row):
// a walk over grid neighbours through every spot of the shape is laid first and given hit points it
// can be won by, then roads between other neighbours are added as decoys, one-way or two-way. Roads
// join grid neighbours (diagonal ones on a hub, opposite sides of a ring), never crossing. Harder
// levels have more decoys, more one-way roads and tighter fights. Boards are drawn until one is
// proved winnable and a thinking player's win rate and real decisions fall in the band asked for;
// above easy, a board that both greedy players win is refused. The result depends only on the options.
GeneratedLevel GenerateLevel(const GeneratorOptions& options);

// Why a measured level falls short of what the generator asks of a difficulty (its band of the
// informed win rate, its fewest real decisions, above easy that a greedy player loses it); empty when
// it meets them.
std::string MissedDifficulty(const GameData::LevelInfo& level, const LevelStats& stats,
                             Difficulty difficulty);

// The grid a board of this many enemy spots is laid on: the smallest of the shapes the bundled
// levels grow through (1x3 up to 4x6), then wider ones up to 6x8.
struct GridShape {
    int cols;
    int rows;
};
GridShape GridFor(int spots);
inline constexpr int MaxGeneratedSpots = MaxCols * MaxRows - 1;

} // namespace Levels
