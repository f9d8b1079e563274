/*
 * Turns a level into a small graph of enemy spots on which a search can work with bit operations.
 * The constructor numbers the spots first, then translates the connection lists into those
 * numbers, then derives the masks and the hit point order, and finally calls Colour, which reads
 * the finished lists. The order matters because ListedTargets looks ids up in bitOfSpot. The
 * remaining methods only read the board, to follow moves or to turn bits back into spot ids and
 * messages.
 */
#include "levels/SolverBoard.h"

#include <algorithm>
#include <numeric>

namespace Levels {

SolverBoard::SolverBoard(const GameData::LevelInfo& level)
    : startHp(level.spawnSpot.unitsHP) {
    const std::size_t count = level.locationSpots.size();
    bitOfSpot.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& spot = *level.locationSpots[i];
        if (level.IsEnemySpotAt(static_cast<int>(i))) {
            bitOfSpot[i] = static_cast<int>(targets.size());
            targets.push_back(static_cast<int>(i));
            hp.push_back(spot.unitsHP);
        }
    }
    // All bits must be assigned before any list is translated, since a list may name a spot that
    // comes later on the board.
    firstMoves = ListedTargets(level.spawnSpot.connectedSpotsIds);
    for (int spotId : targets) {
        moves.push_back(
            ListedTargets(level.locationSpots[static_cast<std::size_t>(spotId)]->connectedSpotsIds));
    }
    // A 64-bit mask has no room for more spots. Here byHp also stays empty and bipartite stays
    // false.
    if (Count() > 64) {
        return;
    }
    // Shifting a 64-bit value by 64 is undefined, so a full board gets its mask directly; 3 spots
    // give (1 << 3) - 1 = 7.
    full = Count() == 64 ? ~0ULL : (1ULL << Count()) - 1;
    for (int bit : firstMoves) {
        firstMask |= 1ULL << bit;
    }
    outMask.assign(Count(), 0);
    inMask.assign(Count(), 0);
    for (std::size_t from = 0; from < Count(); ++from) {
        for (int bit : moves[from]) {
            // A spot that lists itself is left out, as it is already visited when the fighter
            // stands there. If bit 0 lists bit 2, outMask[0] gains 4 and inMask[2] gains 1.
            if (static_cast<std::size_t>(bit) != from) {
                outMask[from] |= 1ULL << bit;
                inMask[static_cast<std::size_t>(bit)] |= 1ULL << from;
            }
        }
    }
    byHp.resize(Count());
    std::iota(byHp.begin(), byHp.end(), 0);
    // Stable, so equal spots keep their bit order: hit points 5, 2, 5 give 1, 0, 2.
    std::stable_sort(byHp.begin(), byHp.end(), [this](int a, int b) {
        return hp[static_cast<std::size_t>(a)] < hp[static_cast<std::size_t>(b)];
    });
    Colour();
}

// Two-colours the road graph from the spawn outward; spots the spawn's part does not touch get the
// colour of their own part's first spot, which keeps the count test sound only for one part, so a
// board in several parts is treated as not coloured.
void SolverBoard::Colour() {
    const std::size_t count = Count();
    std::vector<std::vector<int>> joined(count + 1); // node count is the spawn
    const auto node = [count](int bit) { return bit < 0 ? static_cast<int>(count) : bit; };
    for (int from = -1; from < static_cast<int>(count); ++from) {
        for (int to : MovesFrom(from)) {
            if (to != from) {
                // Each road is entered at both ends, so the walk below ignores which spot lists
                // the other.
                joined[static_cast<std::size_t>(node(from))].push_back(to);
                joined[static_cast<std::size_t>(to)].push_back(node(from));
            }
        }
    }
    std::vector<int> colour(count + 1, -1);
    std::vector<int> queue{static_cast<int>(count)};
    colour[count] = 0;
    // Breadth-first: the queue grows while it is read, and a node enters it once, when it gets its
    // colour. In a chain spawn, 0, 1, 2 the bits get colours 1, 0, 1, so spawnColour becomes 2.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        for (int next : joined[static_cast<std::size_t>(at)]) {
            int& c = colour[static_cast<std::size_t>(next)];
            if (c < 0) {
                c = 1 - colour[static_cast<std::size_t>(at)];
                queue.push_back(next);
            } else if (c == colour[static_cast<std::size_t>(at)]) {
                // Two joined nodes share a colour, so there is an odd cycle, as when the spawn, 0
                // and 1 are all joined; bipartite stays false.
                return;
            }
        }
    }
    if (queue.size() != count + 1) {
        return;
    }
    bipartite = true;
    for (std::size_t bit = 0; bit < count; ++bit) {
        if (colour[bit] == 0) {
            spawnColour |= 1ULL << bit;
        }
    }
}

// Drops ids that are negative, past the board or without a bit. Order and duplicates are kept.
std::vector<int> SolverBoard::ListedTargets(const std::vector<int>& ids) const {
    std::vector<int> bits;
    for (int id : ids) {
        if (id >= 0 && static_cast<std::size_t>(id) < bitOfSpot.size() &&
            bitOfSpot[static_cast<std::size_t>(id)] >= 0) {
            bits.push_back(bitOfSpot[static_cast<std::size_t>(id)]);
        }
    }
    return bits;
}

const std::vector<int>& SolverBoard::MovesFrom(int bit) const {
    return bit < 0 ? firstMoves : moves[static_cast<std::size_t>(bit)];
}

std::string SolverBoard::Name(int bit) const {
    return bit < 0 ? std::string("the spawn")
                   : "spot " + std::to_string(targets[static_cast<std::size_t>(bit)]);
}

std::vector<int> SolverBoard::SpotIds(const std::vector<int>& bits) const {
    std::vector<int> ids;
    ids.reserve(bits.size());
    for (int bit : bits) {
        ids.push_back(targets[static_cast<std::size_t>(bit)]);
    }
    return ids;
}

// Lists the unvisited neighbours without comparing hit points, so it is meant for a fighter
// already known to be stuck.
std::string SolverBoard::WhyStuck(int at, std::uint64_t visited, std::int64_t fighterHp) const {
    std::string tooStrong;
    for (int next : MovesFrom(at)) {
        if (((visited >> next) & 1U) == 0) {
            tooStrong += (tooStrong.empty() ? "" : ", ") + Name(next) + " has " +
                         std::to_string(hp[static_cast<std::size_t>(next)]) + " HP";
        }
    }
    if (tooStrong.empty()) {
        return "no unvisited spot is in " + Name(at) + "'s connections";
    }
    return "at " + Name(at) + " with " + std::to_string(fighterHp) + " HP, every fight left is lost (" +
           tooStrong + ")";
}

} // namespace Levels
