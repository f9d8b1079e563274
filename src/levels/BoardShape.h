#pragma once

#include "data/LevelInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Levels {

// The outline of a generated board: which cells of a cols x rows grid hold spots, and which roads
// beyond those between grid neighbours it may have.
enum class ShapeKind {
    Grid,   // every cell
    Ring,   // the cells of the border, with straight roads across the middle
    Tree,   // a crown two rows deep on a trunk two columns wide
    Cross,  // a band two columns wide crossed by a band two rows wide
    Bridge, // two blocks joined by a one-cell-wide bridge
    Hub,    // every cell, some spots also joined to their diagonal neighbours
    Boss,   // every cell, the last fight against an enemy as strong as all the others together
};

struct BoardShape {
    ShapeKind kind = ShapeKind::Grid;
    int cols = 4;
    int rows = 6;

    // Whether the cell at (col, row) holds a spot.
    bool Holds(int col, int row) const;
    int Spots() const; // cells that hold a spot, the spawn's included
    // Why a board of this kind and size cannot be made; empty when it can.
    std::string Unfit() const;
    std::string Name() const; // "ring 4x6"
};

inline constexpr int MinCols = 2;
inline constexpr int MinRows = 3;
inline constexpr int MaxCols = 6;
inline constexpr int MaxRows = 8;

const char* ToString(ShapeKind kind);
std::optional<ShapeKind> ShapeKindNamed(std::string_view name);
const std::vector<ShapeKind>& ShapeKinds();

// The shape a level's board has, read back from its cells, roads and hit points: the kind whose
// cells it fills (a hub when a road joins diagonal neighbours, a boss when one enemy holds at least
// BossShare of all the enemies' hit points), or none when it keeps to none of them.
inline constexpr double BossShare = 0.4;
std::optional<BoardShape> ShapeOf(const GameData::LevelInfo& level);

} // namespace Levels
