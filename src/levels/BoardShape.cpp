/*
 * Decides which cells of a board belong to a shape, whether a size suits that shape, and which
 * shape a finished level has. Holds is the one definition of each outline: Spots counts with it,
 * and ShapeOf compares it with the level's empty cells. Grid, hub and boss share the full outline,
 * so ShapeOf separates them afterwards by diagonal links and by how enemy strength is spread.
 */
#include "levels/BoardShape.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Levels {

namespace {

// Names are looked up here in both directions, and the order of the rows is the order ShapeKinds
// returns.
constexpr std::array<std::pair<ShapeKind, const char*>, 7> Names{{{ShapeKind::Grid, "grid"},
                                                                  {ShapeKind::Ring, "ring"},
                                                                  {ShapeKind::Tree, "tree"},
                                                                  {ShapeKind::Cross, "cross"},
                                                                  {ShapeKind::Bridge, "bridge"},
                                                                  {ShapeKind::Hub, "hub"},
                                                                  {ShapeKind::Boss, "boss"}}};

// The two middle lines: 2 and 3 for size 6. An odd size leans towards 0, giving 1 and 2 for size
// 5.
bool InBand(int at, int size) {
    return at == size / 2 - 1 || at == size / 2;
}

// The rows of each block of a bridge; the rows between them are the bridge.
int BlockRows(int rows) {
    // Five rows give 4 / 2 = 2, two blocks of two with one row between; four rows give 3 / 2 = 1.
    // Unfit asks for five, so a bridge that fits has blocks of two.
    return (rows - 1) / 2 >= 2 ? 2 : 1;
}

} // namespace

const char* ToString(ShapeKind kind) {
    for (const auto& [named, name] : Names) {
        if (named == kind) {
            return name;
        }
    }
    return "grid";
}

std::optional<ShapeKind> ShapeKindNamed(std::string_view name) {
    for (const auto& [kind, named] : Names) {
        if (name == named) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::vector<ShapeKind>& ShapeKinds() {
    static const std::vector<ShapeKind> kinds = [] {
        std::vector<ShapeKind> all;
        for (const auto& [kind, name] : Names) {
            all.push_back(kind);
        }
        return all;
    }();
    return kinds;
}

bool BoardShape::Holds(int col, int row) const {
    // Cells outside the board belong to no shape; the cases below rely on this.
    if (col < 0 || row < 0 || col >= cols || row >= rows) {
        return false;
    }
    switch (kind) {
    case ShapeKind::Grid:
    case ShapeKind::Hub:
    case ShapeKind::Boss:
        return true;
    case ShapeKind::Ring:
        return col == 0 || row == 0 || col == cols - 1 || row == rows - 1;
    case ShapeKind::Tree:
        // The first two rows are full, and the rest is a trunk two cells wide.
        return row < 2 || InBand(col, cols);
    case ShapeKind::Cross:
        return InBand(col, cols) || InBand(row, rows);
    case ShapeKind::Bridge:
        // Between the blocks a single column remains: column 1 of 4, or column 2 of 5.
        return row < BlockRows(rows) || row >= rows - BlockRows(rows) || col == (cols - 1) / 2;
    }
    return false;
}

int BoardShape::Spots() const {
    int spots = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // Holds adds 0 or 1, so a 4x4 cross counts 12: all cells but the corners.
            spots += Holds(col, row);
        }
    }
    return spots;
}

// An empty result means the size fits. The limits common to all boards come first, then the
// shape's own minimum.
std::string BoardShape::Unfit() const {
    if (cols < MinCols || rows < MinRows || cols > MaxCols || rows > MaxRows) {
        return "a board is " + std::to_string(MinCols) + "x" + std::to_string(MinRows) + " to " +
               std::to_string(MaxCols) + "x" + std::to_string(MaxRows) + " cells, not " +
               std::to_string(cols) + "x" + std::to_string(rows);
    }
    const auto needs = [this](int minCols, int minRows) {
        return cols < minCols || rows < minRows
                   ? std::string("a ") + ToString(kind) + " needs at least " + std::to_string(minCols) + "x" +
                         std::to_string(minRows) + " cells"
                   : std::string();
    };
    switch (kind) {
    case ShapeKind::Ring:
    case ShapeKind::Hub:
        // A ring needs 3x3 to have a cell inside it.
        return needs(3, 3);
    case ShapeKind::Tree:
    case ShapeKind::Cross:
        // At size 3 the band is 0 and 1, against an edge; 4 is the first size with a cell on
        // either side.
        return needs(4, 4);
    case ShapeKind::Bridge:
        return needs(2, 5);
    default:
        return {};
    }
}

std::string BoardShape::Name() const {
    return std::string(ToString(kind)) + " " + std::to_string(cols) + "x" + std::to_string(rows);
}

std::optional<BoardShape> ShapeOf(const GameData::LevelInfo& level) {
    const int cols = level.spotsXSize;
    const int rows = level.spotsYSize;
    // Refusing sizes of zero also keeps the divisions by cols below valid.
    if (cols <= 0 || rows <= 0 || level.locationSpots.size() != static_cast<std::size_t>(cols * rows)) {
        return std::nullopt;
    }
    bool diagonal = false;
    std::int64_t enemies = 0;
    std::int64_t strongest = 0;
    for (const auto& spot : level.locationSpots) {
        for (int to : spot->connectedSpotsIds) {
            // Ids run row by row. With 4 columns, a link from 1 to 6 moves one column and one row
            // and is diagonal; 1 to 5 changes only the row.
            diagonal = diagonal || (std::abs(to % cols - spot->id % cols) == 1 &&
                                    std::abs(to / cols - spot->id / cols) == 1);
        }
        if (level.IsEnemySpotAt(spot->id)) {
            enemies += spot->unitsHP;
            strongest = std::max<std::int64_t>(strongest, spot->unitsHP);
        }
    }
    // Hub and boss are not tried, as their cells are those of a grid.
    for (ShapeKind kind :
         {ShapeKind::Grid, ShapeKind::Ring, ShapeKind::Tree, ShapeKind::Cross, ShapeKind::Bridge}) {
        BoardShape shape{kind, cols, rows};
        bool same = shape.Unfit().empty();
        for (int id = 0; same && id < cols * rows; ++id) {
            // Every cell must agree both ways: a held cell is not empty, and an empty one is not
            // held.
            same = shape.Holds(id % cols, id / cols) ==
                   !level.locationSpots[static_cast<std::size_t>(id)]->IsEmptyCell();
        }
        if (!same) {
            continue;
        }
        // Diagonal links are tested first, so a full board that has them is a hub even when one
        // enemy is dominant.
        if (kind == ShapeKind::Grid && diagonal) {
            // Without the enemies > 0 test, a board with no enemies would compare 0 with 0 and
            // pass as a boss.
            shape.kind = ShapeKind::Hub;
        } else if (kind == ShapeKind::Grid && enemies > 0 &&
                   static_cast<double>(strongest) >= BossShare * static_cast<double>(enemies)) {
            shape.kind = ShapeKind::Boss;
        }
        return shape;
    }
    return std::nullopt;
}

} // namespace Levels
