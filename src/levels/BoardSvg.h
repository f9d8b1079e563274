#pragma once

#include "data/LevelInfo.h"
#include "levels/SolveResult.h"

#include <string>
#include <string_view>

namespace Levels {

// A top-down SVG picture of a level's board: x to the right, z up the picture. Spots show their
// hit points, the spawn is marked, empty cells are faint, roads carry an arrowhead when they may be
// travelled one way only, and a winning order (when solution holds one) is drawn over the board.
// title is written at the top (the file name, say); solution may be null.
std::string RenderBoardSvg(const GameData::LevelInfo& level, const SolveResult* solution,
                           std::string_view title);

} // namespace Levels
