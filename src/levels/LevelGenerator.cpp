/*
 * Draws random boards from one seeded stream until the solver finds a winning order and the share
 * of random plays that win lies in the difficulty's band. A draw lays a walk over grid neighbours,
 * turns it into roads, adds decoy roads, then hands out hit points that the walk's own order can
 * beat. A board that misses the band shifts trapScale, which bends the recipe for the next draw.
 * Since the boards share the random stream, adding, dropping or reordering a single draw changes
 * the levels that a seed gives.
 */
#include "levels/LevelGenerator.h"

#include "levels/LevelStats.h"
#include "levels/SeededRandom.h"
#include "levels/Solver.h"

#include <algorithm>
#include <array>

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

// The high end is excluded, so the bands meet without overlap: 32 wins in 400 plays give 0.08,
// which is medium and not hard.
WinRateBand BandOf(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        return {0.30, 0.95};
    case Difficulty::Medium:
        return {0.08, 0.30};
    case Difficulty::Hard:
        return {0.0, 0.08};
    }
    return {0.0, 1.01};
}

// Takes the first shape with room for the enemy spots and one more cell for the spawn, so Shapes
// has to stay ordered by cell count. 8 spots need 9 cells and get 3x3; 9 spots need 10 and get
// 3x4, which leaves two cells empty.
GridShape GridFor(int spots) {
    static constexpr std::array<GridShape, 15> Shapes{{{1, 3},
                                                       {2, 3},
                                                       {3, 3},
                                                       {3, 4},
                                                       {4, 4},
                                                       {4, 5},
                                                       {4, 6},
                                                       {5, 6},
                                                       {5, 7},
                                                       {6, 7},
                                                       {6, 8},
                                                       {7, 8},
                                                       {7, 9},
                                                       {8, 9},
                                                       {9, 9}}};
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

// A percent above 100 makes boards harder. decoy and gate are traps and scale directly; backRoad
// and decoyBoth help the player, so their shortfall from 100 is what scales. Medium at 200 goes
// from {70, 35, 60, 25} to {40, 70, 20, 50}. Easy's two 100s have no shortfall and stay as they
// are.
Recipe Scaled(const Recipe& recipe, int percent) {
    const auto scale = [percent](int chance) { return std::clamp(chance * percent / 100, 0, 100); };
    return {100 - scale(100 - recipe.backRoad), scale(recipe.decoy), 100 - scale(100 - recipe.decoyBoth),
            scale(recipe.gate)};
}

constexpr int StartHp = 10;
constexpr int WalkTries = 2000;
constexpr int BoardTries = 3000;
// Keeps the fighter's final hit points far inside 32 bits.
constexpr std::int64_t GateCeiling = 100'000'000;

class Grid {
public:
    explicit Grid(GridShape shape)
        : _shape(shape) {}

    int Cells() const { return _shape.cols * _shape.rows; }

    // The grid neighbours of a cell, in a fixed order.
    std::vector<int> Neighbours(int cell) const {
        // Cells are numbered row by row. Without the column tests below, cells 2 and 3 of a grid 3
        // wide would count as neighbours across the edge.
        const int col = cell % _shape.cols;
        const int row = cell / _shape.cols;
        std::vector<int> around;
        if (row > 0)
            around.push_back(cell - _shape.cols);
        if (col > 0)
            around.push_back(cell - 1);
        if (col + 1 < _shape.cols)
            around.push_back(cell + 1);
        if (row + 1 < _shape.rows)
            around.push_back(cell + _shape.cols);
        return around;
    }

    // Taking off half the span centres the board: 3 columns land at x = -3, 0 and 3, and 4 columns
    // at -4.5, -1.5, 1.5 and 4.5.
    glm::vec3 Position(int cell) const {
        const float col = static_cast<float>(cell % _shape.cols);
        const float row = static_cast<float>(cell / _shape.cols);
        return {(col - static_cast<float>(_shape.cols - 1) / 2.0f) * 3.0f, 0.0f,
                (row - static_cast<float>(_shape.rows - 1) / 2.0f) * 3.0f};
    }

    // A walk over `length` distinct cells, each a grid neighbour of the one before; empty when the
    // tries run out. Moves prefer cells with few free neighbours, so that full grids are covered.
    std::vector<int> Walk(int length, SeededRandom& random) const {
        // A dead end drops the whole walk and starts again from a new random cell. Some starts
        // cannot work at all: a walk over all 9 cells of a 3x3 grid has to start on a corner or
        // the centre, because steps alternate between those 5 cells and the other 4.
        for (int attempt = 0; attempt < WalkTries; ++attempt) {
            std::vector<bool> used(static_cast<std::size_t>(Cells()), false);
            std::vector<int> walk{static_cast<int>(random.Below(static_cast<std::uint64_t>(Cells())))};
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

    GridShape _shape;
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

// Hit points along the walk that the walk wins: most fights easy, some tight.
void GiveHitPoints(LevelInfo& level, const std::vector<int>& walk, const Recipe& recipe,
                   SeededRandom& random) {
    std::int64_t fighter = StartHp;
    for (std::size_t i = 1; i < walk.size(); ++i) {
        std::int64_t enemy = 0;
        // At 60 hit points a tight fight draws 30 to 59 and an easy one 1 to 10; at the starting
        // 10 they draw 5 to 9 and exactly 1. Both stay below the fighter, because a tie is a loss.
        // A tight fight can nearly double the fighter, so they stop at the ceiling.
        if (random.Percent(recipe.gate) && fighter < GateCeiling) {
            enemy = random.Between(fighter / 2, fighter - 1);
        } else {
            enemy = random.Between(1, std::max<std::int64_t>(1, fighter / 6));
        }
        level.locationSpots[static_cast<std::size_t>(walk[i])]->unitsHP = static_cast<int>(enemy);
        fighter += enemy;
    }
}

// Builds one candidate board, or returns null when no walk was found. spots must be at least 1, so
// that the walk has a last but one cell. The walk's roads come before the decoys, so that Joined
// sees them.
std::unique_ptr<LevelInfo> DrawBoard(const Grid& grid, GridShape shape, int spots, const Recipe& recipe,
                                     SeededRandom& random) {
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
    // A pair of neighbours is handled once, from its lower id. The decoy chance is tested last, so
    // pairs that are off the walk or already joined use up no random number.
    for (int cell = 0; cell < grid.Cells(); ++cell) {
        for (int next : grid.Neighbours(cell)) {
            if (next < cell || !onBoard[static_cast<std::size_t>(cell)] ||
                !onBoard[static_cast<std::size_t>(next)] || Joined(*level, cell, next) ||
                !random.Percent(recipe.decoy)) {
                continue;
            }
            const bool forward = random.Percent(50);
            AddRoad(*level, forward ? cell : next, forward ? next : cell);
            if (random.Percent(recipe.decoyBoth)) {
                AddRoad(*level, forward ? next : cell, forward ? cell : next);
            }
        }
    }
    // Ascending ids hide the order of laying, which would put the walk's roads ahead of the
    // decoys.
    for (auto& spot : level->locationSpots) {
        std::sort(spot->connectedSpotsIds.begin(), spot->connectedSpotsIds.end());
    }
    GiveHitPoints(*level, walk, recipe, random);
    // The spawn is kept both in locationSpots and as spawnSpot, so its roads are copied only once
    // they are final.
    const LocationSpotInfo& spawn = *level->locationSpots[static_cast<std::size_t>(walk.front())];
    level->locationSpots[static_cast<std::size_t>(walk.front())]->unitsHP = StartHp;
    level->spawnSpot.id = spawn.id;
    level->spawnSpot.unitsHP = StartHp;
    level->spawnSpot.position = spawn.position;
    level->spawnSpot.connectedSpotsIds = spawn.connectedSpotsIds;
    return level;
}

} // namespace

GeneratedLevel GenerateLevel(const GeneratorOptions& options) {
    GeneratedLevel result;
    const int spots = std::clamp(options.spots, 1, 64);
    const GridShape shape = GridFor(spots);
    const Grid grid(shape);
    const Recipe recipe = RecipeFor(options.difficulty);
    WinRateBand band = BandOf(options.difficulty);
    // With one enemy spot the only fight is always won. That rate of 1.0 would fail the usual
    // 0.95, and 1.01 admits it because the high end is excluded.
    if (spots < 4 && options.difficulty == Difficulty::Easy) {
        band.high = 1.01; // a board this small may offer no choice at all
    }
    SeededRandom random(options.seed);
    // Scales the recipe's traps (in percent) after each board that misses the band, so that boards of
    // any size settle into it.
    int trapScale = 100;
    for (result.attempts = 1; result.attempts <= BoardTries; ++result.attempts) {
        auto level = DrawBoard(grid, shape, spots, Scaled(recipe, trapScale), random);
        if (level == nullptr) {
            continue;
        }
        SolveResult solved = Solve(*level);
        // A board the solver cannot decide within its budget is dropped too, since there would be
        // no winning order to return. trapScale stays as it was.
        if (solved.verdict != Verdict::Winnable) {
            continue;
        }
        const double rate = RandomWinRate(*level);
        if (!band.Holds(rate)) {
            // Too few wins ease the next board and too many harden it: for medium, a rate of 0.05
            // moves the scale from 100 to 97, and 0.40 moves it to 103. Hard's band starts at 0,
            // so there it can only rise.
            trapScale = std::clamp(trapScale + (rate < band.low ? -3 : 3), 5, 400);
            continue;
        }
        result.level = std::move(level);
        result.solved = std::move(solved);
        result.randomWinRate = rate;
        return result;
    }
    // A loop that runs out leaves attempts one past BoardTries.
    result.attempts = BoardTries;
    result.failure = "no " + std::string(ToString(options.difficulty)) + " board of " +
                     std::to_string(spots) + " enemy spots was found in " + std::to_string(BoardTries) +
                     " tries; a small board leaves little room for traps: try more --spots or an easier "
                     "--difficulty";
    return result;
}

} // namespace Levels
