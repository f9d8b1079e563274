#pragma once

#include "data/LevelInfo.h"
#include "levels/Difficulty.h"
#include "levels/SolveResult.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Levels {

struct GeneratorOptions {
    std::uint64_t seed = 1;
    int spots = 8; // enemy spots, 1 to 64
    Difficulty difficulty = Difficulty::Medium;
};

struct GeneratedLevel {
    std::unique_ptr<GameData::LevelInfo> level; // null when no board met the band
    SolveResult solved;                         // the solver's proof: a winning order
    double randomWinRate = 0.0;
    int attempts = 0;
    std::string failure; // why there is no level
};

// Makes a level on the board grid (3 units between spots, centred on the origin, ids row by row):
// a walk over grid neighbours through every enemy spot is laid first and given hit points it can
// be won by, then roads between other grid neighbours are added as decoys, one-way or two-way. Roads
// join grid neighbours only, so they never cross. Harder levels have more decoys, more one-way roads
// and tighter fights. Boards are drawn until one is proved winnable by the solver and its random
// win rate falls in the difficulty's band. The result depends only on the options.
GeneratedLevel GenerateLevel(const GeneratorOptions& options);

// The grid a board of this many enemy spots is laid on: the smallest of the shapes the bundled
// levels grow through (1x3 up to 4x6), then wider ones.
struct GridShape {
    int cols;
    int rows;
};
GridShape GridFor(int spots);

} // namespace Levels
