#include "levels/LevelGenerator.h"

#include "levels/LevelStats.h"
#include "levels/SeededRandom.h"
#include "levels/Solver.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Levels {

const char* ToString(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return "easy";
    case Difficulty::Medium:
        return "medium";
    case Difficulty::Hard:
        return "hard";
    }
    return "medium";
}

// Matches exactly the lower-case words that ToString gives, so "Easy" is not found.
std::optional<Difficulty> DifficultyNamed(std::string_view name) {
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        if (name == ToString(d)) {
            return d;
        }
    }
    return std::nullopt;
}

WinRateBand BandOf(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {0.30, 1.01};
    case Difficulty::Medium:
        return {0.10, 0.30};
    case Difficulty::Hard:
        return {0.0, 0.10};
    }
    return {0.0, 1.01};
}

int DecisionsOf(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return 1;
    case Difficulty::Medium:
        return 3;
    case Difficulty::Hard:
        return 3;
    }
    return 1;
}

GridShape GridFor(int spots) {
    static constexpr std::array<GridShape, 11> Shapes{
        {{1, 3}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}, {4, 6}, {5, 6}, {5, 7}, {6, 7}, {6, 8}}};
    for (const GridShape& shape : Shapes) {
        if (shape.cols * shape.rows >= spots + 1) {
            return shape;
        }
    }
    return Shapes.back();
}

namespace {

using GameData::LevelInfo;
using GameData::LocationSpotInfo;

// What a difficulty asks of a board, in percent.
struct Recipe {
    int backRoad;  // a road of the walk can also be travelled back
    int decoy;     // two grid neighbours off the walk get a road
    int decoyBoth; // a decoy road is two-way
    int gate;      // a fight of the walk is tight (the enemy nearly as strong as the fighter)
};

Recipe RecipeFor(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {100, 12, 100, 10};
    case Difficulty::Medium:
        return {70, 35, 60, 25};
    case Difficulty::Hard:
        return {40, 65, 30, 30};
    }
    return {70, 35, 60, 25};
}

// Scales the traps of a recipe. Tight fights stay as the difficulty has them: each one multiplies the
// fighter's hit points by up to two, and more of them would only make the numbers long.
Recipe Scaled(const Recipe& recipe, int percent) {
    const auto scale = [percent](int chance) { return std::clamp(chance * percent / 100, 0, 100); };
    return {100 - scale(100 - recipe.backRoad), scale(recipe.decoy), 100 - scale(100 - recipe.decoyBoth),
            recipe.gate};
}

constexpr int WalkTries = 2000;
constexpr int BoardTries = 1500;
// No tight fight once the fighter has this many hit points, so that the numbers on a board stay short
// enough to read inside a spot (and far inside 32 bits).
constexpr std::int64_t GateCeiling = 300;

// The cells of a board's outline and which of them neighbour which.
class Grid {
public:
    explicit Grid(BoardShape shape)
        : _shape(shape) {}

    int Cells() const { return _shape.cols * _shape.rows; }
    int Col(int cell) const { return cell % _shape.cols; }
    int Row(int cell) const { return cell / _shape.cols; }
    int Cell(int col, int row) const { return row * _shape.cols + col; }
    bool Holds(int cell) const { return _shape.Holds(Col(cell), Row(cell)); }

    // The grid neighbours of a cell that the outline holds, in a fixed order.
    std::vector<int> Neighbours(int cell) const {
        std::vector<int> around;
        for (const auto& [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
            if (_shape.Holds(Col(cell) + dc, Row(cell) + dr)) {
                around.push_back(Cell(Col(cell) + dc, Row(cell) + dr));
            }
        }
        return around;
    }

    glm::vec3 Position(int cell) const {
        return {(static_cast<float>(Col(cell)) - static_cast<float>(_shape.cols - 1) / 2.0f) * 3.0f, 0.0f,
                (static_cast<float>(Row(cell)) - static_cast<float>(_shape.rows - 1) / 2.0f) * 3.0f};
    }

    // A walk over `length` distinct cells, each a grid neighbour of the one before; empty when the
    // tries run out. Moves prefer cells with few free neighbours, so that whole outlines are covered.
    std::vector<int> Walk(int length, SeededRandom& random) const {
        std::vector<int> cells;
        for (int cell = 0; cell < Cells(); ++cell) {
            if (Holds(cell)) {
                cells.push_back(cell);
            }
        }
        for (int attempt = 0; attempt < WalkTries && !cells.empty(); ++attempt) {
            std::vector<bool> used(static_cast<std::size_t>(Cells()), false);
            std::vector<int> walk{cells[random.Below(cells.size())]};
            used[static_cast<std::size_t>(walk.back())] = true;
            while (static_cast<int>(walk.size()) < length) {
                const int next = Step(walk.back(), used, random);
                if (next < 0) {
                    break;
                }
                walk.push_back(next);
                used[static_cast<std::size_t>(next)] = true;
            }
            if (static_cast<int>(walk.size()) == length) {
                return walk;
            }
        }
        return {};
    }

    // The pairs of cells a decoy road may join besides grid neighbours: a ring's opposite sides, row
    // by row, and a hub's diagonals, where the other diagonal of the square is not already a road.
    std::vector<std::pair<int, int>> LongRoads(SeededRandom& random) const {
        std::vector<std::pair<int, int>> roads;
        if (_shape.kind == ShapeKind::Ring) {
            for (int row = 1; row + 1 < _shape.rows; ++row) {
                roads.emplace_back(Cell(0, row), Cell(_shape.cols - 1, row));
            }
        }
        if (_shape.kind == ShapeKind::Hub) {
            std::vector<bool> crossed(static_cast<std::size_t>(Cells()), false); // by the square's top-left
            const int hubs = 1 + Cells() / 16;
            for (int hub = 0; hub < hubs; ++hub) {
                const int col =
                    1 + static_cast<int>(random.Below(static_cast<std::uint64_t>(_shape.cols - 2)));
                const int row =
                    1 + static_cast<int>(random.Below(static_cast<std::uint64_t>(_shape.rows - 2)));
                for (const auto& [dc, dr] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                    const int square = Cell(std::min(col, col + dc), std::min(row, row + dr));
                    if (!crossed[static_cast<std::size_t>(square)]) {
                        crossed[static_cast<std::size_t>(square)] = true;
                        roads.emplace_back(Cell(col, row), Cell(col + dc, row + dr));
                    }
                }
            }
        }
        return roads;
    }

private:
    // Prefers the free neighbours that have the fewest free neighbours themselves, since those are
    // the easiest to cut off later. Ties are broken at random, and -1 means that the walk is boxed
    // in.
    int Step(int at, const std::vector<bool>& used, SeededRandom& random) const {
        std::vector<int> free;
        // A cell has at most 4 neighbours, so the first free one always sets the minimum.
        int fewest = 5;
        for (int next : Neighbours(at)) {
            if (used[static_cast<std::size_t>(next)]) {
                continue;
            }
            int onward = 0;
            for (int beyond : Neighbours(next)) {
                onward += !used[static_cast<std::size_t>(beyond)] && beyond != at;
            }
            if (onward < fewest) {
                fewest = onward;
                free.clear();
            }
            if (onward == fewest) {
                free.push_back(next);
            }
        }
        return free.empty() ? -1 : free[random.Below(free.size())];
    }

    BoardShape _shape;
};

// A cell number doubles as an index into locationSpots because DrawBoard stores the spots in id
// order. Repeats are dropped, as the way back from the walk's last spot may be added twice.
void AddRoad(LevelInfo& level, int from, int to) {
    auto& list = level.locationSpots[static_cast<std::size_t>(from)]->connectedSpotsIds;
    if (std::find(list.begin(), list.end(), to) == list.end()) {
        list.push_back(to);
    }
}

// Either direction counts, so a decoy cannot turn a one-way road of the walk into a two-way one.
bool Joined(const LevelInfo& level, int a, int b) {
    const auto listed = [&level](int from, int to) {
        const auto& list = level.locationSpots[static_cast<std::size_t>(from)]->connectedSpotsIds;
        return std::find(list.begin(), list.end(), to) != list.end();
    };
    return listed(a, b) || listed(b, a);
}

// Hit points along the walk that the walk wins: most fights easy, some tight. A boss, last, takes
// nearly all the fighter has by then.
void GiveHitPoints(LevelInfo& level, const std::vector<int>& walk, const Recipe& recipe, int startHp,
                   bool boss, SeededRandom& random) {
    std::int64_t fighter = startHp;
    for (std::size_t i = 1; i < walk.size(); ++i) {
        std::int64_t enemy = 0;
        if (boss && i + 1 == walk.size()) {
            enemy = fighter - 1 - random.Between(0, fighter / 20);
        } else if (random.Percent(recipe.gate) && fighter < GateCeiling) {
            enemy = random.Between(fighter / 2, fighter - 1);
        } else {
            enemy = random.Between(1, std::max<std::int64_t>(1, fighter / 6));
        }
        level.locationSpots[static_cast<std::size_t>(walk[i])]->unitsHP = static_cast<int>(enemy);
        fighter += enemy;
    }
}

void AddDecoy(LevelInfo& level, int a, int b, const Recipe& recipe, SeededRandom& random) {
    const bool forward = random.Percent(50);
    AddRoad(level, forward ? a : b, forward ? b : a);
    if (random.Percent(recipe.decoyBoth)) {
        AddRoad(level, forward ? b : a, forward ? a : b);
    }
}

std::unique_ptr<LevelInfo> DrawBoard(const Grid& grid, BoardShape shape, int spots, int startHp,
                                     const Recipe& recipe, SeededRandom& random) {
    const std::vector<int> walk = grid.Walk(spots + 1, random);
    if (walk.empty()) {
        return nullptr;
    }
    auto level = std::make_unique<LevelInfo>();
    level->spotsXSize = shape.cols;
    level->spotsYSize = shape.rows;
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        auto spot = std::make_unique<LocationSpotInfo>();
        spot->id = cell;
        spot->position = grid.Position(cell);
        level->locationSpots.push_back(std::move(spot));
    }
    std::vector<bool> onBoard(static_cast<std::size_t>(grid.Cells()), false);
    for (int cell : walk) {
        onBoard[static_cast<std::size_t>(cell)] = true;
    }
    for (std::size_t i = 0; i + 1 < walk.size(); ++i) {
        AddRoad(*level, walk[i], walk[i + 1]);
        if (random.Percent(recipe.backRoad)) {
            AddRoad(*level, walk[i + 1], walk[i]);
        }
    }
    // The last spot of the walk lists its way back, so that it is not an empty cell.
    AddRoad(*level, walk.back(), walk[walk.size() - 2]);
    const bool boss = shape.kind == ShapeKind::Boss;
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        for (int next : grid.Neighbours(cell)) {
            const bool atBoss = boss && (cell == walk.back() || next == walk.back());
            if (next < cell || !onBoard[static_cast<std::size_t>(cell)] ||
                !onBoard[static_cast<std::size_t>(next)] || Joined(*level, cell, next) ||
                !(atBoss || random.Percent(recipe.decoy))) {
                continue;
            }
            AddDecoy(*level, cell, next, recipe, random);
        }
    }
    for (const auto& [a, b] : grid.LongRoads(random)) {
        if (onBoard[static_cast<std::size_t>(a)] && onBoard[static_cast<std::size_t>(b)] &&
            !Joined(*level, a, b) && (shape.kind == ShapeKind::Hub || random.Percent(recipe.decoy))) {
            AddDecoy(*level, a, b, recipe, random);
        }
    }
    for (auto& spot : level->locationSpots) {
        std::sort(spot->connectedSpotsIds.begin(), spot->connectedSpotsIds.end());
    }
    GiveHitPoints(*level, walk, recipe, startHp, boss, random);
    const LocationSpotInfo& spawn = *level->locationSpots[static_cast<std::size_t>(walk.front())];
    level->locationSpots[static_cast<std::size_t>(walk.front())]->unitsHP = startHp;
    level->spawnSpot.id = spawn.id;
    level->spawnSpot.unitsHP = startHp;
    level->spawnSpot.position = spawn.position;
    level->spawnSpot.connectedSpotsIds = spawn.connectedSpotsIds;
    return level;
}

// The fewest enemy spots on which the difficulty's band is usually met.
int SmallestBoard(Difficulty difficulty) {
    return difficulty == Difficulty::Hard ? 13 : difficulty == Difficulty::Medium ? 9 : 1;
}

bool BothGreedyWin(const LevelInfo& level) {
    return PlayGreedy(level, GreedyChoice::WeakestFirst).verdict == Verdict::Winnable &&
           PlayGreedy(level, GreedyChoice::StrongestBeatableFirst).verdict == Verdict::Winnable;
}

// What the generator asks of a board besides being winnable.
struct Ask {
    WinRateBand band;
    int decisions;
    bool beatGreedy;
    std::optional<ShapeKind> kind; // the shape the board must read back as
};

struct Judged {
    int direction = 0; // -1: too hard (fewer traps next time), 1: too easy, 0: accepted
    std::string why;
};

// The C library rather than a string stream, which would bring the iostreams and locales into the
// web build (the day's level is generated there).
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

Judged Judge(const LevelInfo& level, const LevelStats& stats, const Ask& ask) {
    if (ask.beatGreedy && BothGreedyWin(level)) {
        return {1, "both greedy players win it"};
    }
    if (stats.informedWinRate < ask.band.low) {
        return {-1, "its informed win rate " + Figure(stats.informedWinRate) + " is below " +
                        Figure(ask.band.low)};
    }
    if (!ask.band.Holds(stats.informedWinRate)) {
        return {1, "its informed win rate " + Figure(stats.informedWinRate) + " is not below " +
                       Figure(ask.band.high)};
    }
    if (stats.decisions < ask.decisions) {
        return {1, "it has " + std::to_string(stats.decisions) + " real decisions, fewer than " +
                       std::to_string(ask.decisions)};
    }
    if (ask.kind && (!ShapeOf(level) || ShapeOf(level)->kind != *ask.kind)) {
        return {1, std::string("it does not read back as a ") + ToString(*ask.kind)};
    }
    return {};
}

std::string Refusal(const GeneratorOptions& options, const std::string& board) {
    return "no " + std::string(ToString(options.difficulty)) + " board of " + board + " was found in " +
           std::to_string(BoardTries) +
           " tries; a small board leaves little room for traps: try more --spots or an easier --difficulty";
}

} // namespace

GeneratedLevel GenerateLevel(const GeneratorOptions& options) {
    GeneratedLevel result;
    BoardShape shape{ShapeKind::Grid, 0, 0};
    int spots = std::clamp(options.spots, 1, MaxGeneratedSpots);
    if (options.shape) {
        shape = *options.shape;
        if (std::string unfit = shape.Unfit(); !unfit.empty()) {
            result.failure = unfit;
            return result;
        }
        spots = shape.Spots() - 1;
    } else {
        const GridShape grid = GridFor(spots);
        shape = {ShapeKind::Grid, grid.cols, grid.rows};
    }
    const Grid grid(shape);
    const Recipe recipe = RecipeFor(options.difficulty);
    Ask ask{options.band.value_or(BandOf(options.difficulty)),
            options.decisions.value_or(spots < 4 ? 0 : DecisionsOf(options.difficulty)),
            options.difficulty != Difficulty::Easy, std::nullopt};
    if (options.shape) {
        ask.kind = shape.kind;
    }
    const std::string board = options.shape ? shape.Name() : std::to_string(spots) + " enemy spots";
    // A board this small is rarely lost by a player who looks before fighting.
    if (!options.band && spots < SmallestBoard(options.difficulty)) {
        result.failure = Refusal(options, board);
        return result;
    }
    SeededRandom random(options.seed);
    const int startHp = options.startHp > 0 ? options.startHp : static_cast<int>(random.Between(5, 30));
    // Scales the recipe's traps (in percent) after each board that misses the band, so that boards of
    // any size settle into it.
    int trapScale = 100;
    for (result.attempts = 1; result.attempts <= BoardTries; ++result.attempts) {
        auto level = DrawBoard(grid, shape, spots, startHp, Scaled(recipe, trapScale), random);
        if (level == nullptr) {
            continue;
        }
        SolveResult solved = Solve(*level, SearchBudget::States(GeneratorMeasureStates));
        if (solved.verdict != Verdict::Winnable) {
            trapScale = std::clamp(trapScale - 3, 5, 400);
            continue;
        }
        LevelStats stats = MeasureLevel(*level, solved.order, SearchBudget::States(GeneratorMeasureStates));
        if (stats.reach != LevelStats::Reach::Exact) {
            trapScale = std::clamp(trapScale - 3, 5, 400);
            continue;
        }
        if (const int judged = Judge(*level, stats, ask).direction; judged != 0) {
            trapScale = std::clamp(trapScale + 3 * judged, 5, 400);
            continue;
        }
        result.level = std::move(level);
        result.solved = std::move(solved);
        result.randomWinRate = stats.randomWinRate;
        result.stats = std::move(stats);
        return result;
    }
    result.attempts = BoardTries;
    result.failure = Refusal(options, board);
    return result;
}

std::string MissedDifficulty(const GameData::LevelInfo& level, const LevelStats& stats,
                             Difficulty difficulty) {
    return Judge(level, stats,
                 {BandOf(difficulty), DecisionsOf(difficulty), difficulty != Difficulty::Easy, std::nullopt})
        .why;
}

} // namespace Levels
