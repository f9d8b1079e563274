/*
 * Turns a level into the compact board the searches run on, and tests states for proofs that they
 * are lost. The constructor numbers the enemy spots from 0, so a set of them fits in a 64-bit
 * mask, and translates connections into move lists and masks. Colour then checks whether the roads
 * alternate between two colours. BrokenBound uses all of this to look for a condition of winning
 * that a state fails, and WhyHopeless puts its answer into words. The spawn has no bit and is
 * passed as -1.
 */
#include "levels/SolverBoard.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace Levels {

SolverBoard::SolverBoard(const GameData::LevelInfo& level)
    : startHp(level.spawnSpot.unitsHP) {
    const std::size_t count = level.locationSpots.size();
    // If spots 0 and 2 of four are not enemy spots, bitOfSpot becomes {-1, 0, -1, 1} and targets
    // {1, 3}. targets and hp are both indexed by bit.
    bitOfSpot.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& spot = *level.locationSpots[i];
        if (level.IsEnemySpotAt(static_cast<int>(i))) {
            bitOfSpot[i] = static_cast<int>(targets.size());
            targets.push_back(static_cast<int>(i));
            hp.push_back(spot.unitsHP);
        }
    }
    // ListedTargets reads bitOfSpot, so the lists can only be built once all spots are numbered.
    firstMoves = ListedTargets(level.spawnSpot.connectedSpotsIds);
    for (int spotId : targets) {
        moves.push_back(
            ListedTargets(level.locationSpots[static_cast<std::size_t>(spotId)]->connectedSpotsIds));
    }
    // A larger board gets its targets, hit points and move lists but no masks, byHp or colours, so
    // callers must check Count() before using those.
    if (Count() > 64) {
        return;
    }
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. Three spots give 0b111.
    full = Count() == 64 ? ~0ULL : (1ULL << Count()) - 1;
    for (int bit : firstMoves) {
        firstMask |= 1ULL << bit;
    }
    outMask.assign(Count(), 0);
    inMask.assign(Count(), 0);
    for (std::size_t from = 0; from < Count(); ++from) {
        for (int bit : moves[from]) {
            // A link to itself would make an unvisited spot look as if it had a way on, and hide
            // it from the test for spots that must be last.
            if (static_cast<std::size_t>(bit) != from) {
                outMask[from] |= 1ULL << bit;
                inMask[static_cast<std::size_t>(bit)] |= 1ULL << from;
            }
        }
    }
    byHp.resize(Count());
    std::iota(byHp.begin(), byHp.end(), 0);
    // The strength test in BrokenBound relies on this rising order. Ties stay in bit order, so the
    // spot it names does not depend on the sorting library.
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
    // One-way roads are entered in both directions here: a move along a road changes colour
    // whichever way the road runs.
    std::vector<std::vector<int>> joined(count + 1); // node count is the spawn
    const auto node = [count](int bit) { return bit < 0 ? static_cast<int>(count) : bit; };
    for (int from = -1; from < static_cast<int>(count); ++from) {
        for (int to : MovesFrom(from)) {
            if (to != from) {
                joined[static_cast<std::size_t>(node(from))].push_back(to);
                joined[static_cast<std::size_t>(to)].push_back(node(from));
            }
        }
    }
    std::vector<int> colour(count + 1, -1);
    std::vector<int> queue{static_cast<int>(count)};
    colour[count] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        for (int next : joined[static_cast<std::size_t>(at)]) {
            int& c = colour[static_cast<std::size_t>(next)];
            if (c < 0) {
                c = 1 - colour[static_cast<std::size_t>(at)];
                queue.push_back(next);
            } else if (c == colour[static_cast<std::size_t>(at)]) {
                // Two joined spots share a colour, so the roads contain an odd cycle and no
                // alternating colouring exists.
                return;
            }
        }
    }
    if (queue.size() != count + 1) {
        return;
    }
    bipartite = true;
    for (std::size_t bit = 0; bit < count; ++bit) {
        // On a chain spawn, a, b, c the colours are 0, 1, 0, 1, so only b is put in spawnColour.
        if (colour[bit] == 0) {
            spawnColour |= 1ULL << bit;
        }
    }
}

// Ids outside the board and spots that are not enemies are dropped. The order of the list is kept,
// and with it the order in which the searches try moves.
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

// Lists the unvisited connections without comparing strengths, so the wording holds only if the
// fighter can beat none of them.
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

// Each test is a condition that any winning order must meet, so failing one proves the state lost,
// while passing them all proves nothing. The first failure found is returned.
SolverBoard::Broken SolverBoard::BrokenBound(int at, std::uint64_t visited, std::int64_t fighterHp) const {
    const std::uint64_t unvisited = full & ~visited;
    std::uint64_t reached = 0;
    // Spreads from the current spot through unvisited spots only, ignoring hit points. rest &=
    // rest - 1 clears the lowest set bit, so the inner loop takes the spots of the frontier one by
    // one.
    for (std::uint64_t frontier = OutOf(at) & unvisited; frontier != 0;) {
        reached |= frontier;
        std::uint64_t next = 0;
        for (std::uint64_t rest = frontier; rest != 0; rest &= rest - 1) {
            next |= outMask[static_cast<std::size_t>(std::countr_zero(rest))];
        }
        frontier = next & unvisited & ~reached;
    }
    if (reached != unvisited) {
        return {Bound::Unreachable, std::countr_zero(unvisited & ~reached)};
    }
    int lastOnes = 0;
    for (std::uint64_t rest = unvisited; rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        const std::uint64_t onward = outMask[static_cast<std::size_t>(bit)] & unvisited;
        const std::uint64_t from = inMask[static_cast<std::size_t>(bit)] & unvisited;
        // A spot the fighter can enter right now is exempt from the second case: its only
        // unvisited neighbour is then still free to move on to.
        const bool fromHere = ((OutOf(at) >> bit) & 1U) != 0;
        // No way on, or the one way in is the only way on (and is used up by coming in).
        lastOnes += onward == 0 || (!fromHere && std::popcount(from) == 1 && onward == from);
    }
    if (lastOnes > 1) {
        return {Bound::TwoLast, -1, lastOnes};
    }
    // Fights the remaining enemies weakest first as if all were reachable, which gives the
    // greatest strength possible before each. With 5 HP against 3, 7 and 20 the strength goes to 8
    // and then 15, and the 20 breaks the bound. Visited spots are skipped because their hit points
    // are already in fighterHp.
    std::int64_t strength = fighterHp;
    for (int bit : byHp) {
        const std::int64_t enemy = hp[static_cast<std::size_t>(bit)];
        if (((unvisited >> bit) & 1U) == 0) {
            continue;
        }
        if (enemy >= strength) {
            return {Bound::TooStrong, bit, enemy, strength};
        }
        strength += enemy;
    }
    if (bipartite) {
        const int left = std::popcount(unvisited);
        const std::uint64_t sameColour = SpawnColoured(at) ? spawnColour : ~spawnColour;
        const int same = std::popcount(unvisited & sameColour);
        // The next fight is on the other colour and the colours then alternate, so the current
        // spot's colour gets half of the fights left, rounded down. With 5 left it must have
        // exactly 2.
        if (same != left / 2) {
            return {Bound::Colours, at, left, same};
        }
    }
    return {};
}

std::string SolverBoard::WhyHopeless(int at, std::uint64_t visited, std::int64_t fighterHp) const {
    const Broken broken = BrokenBound(at, visited, fighterHp);
    // first and second depend on the kind: enemy and fighter strength for TooStrong, fights left
    // and spots of the current colour for Colours. An empty text means that no bound is broken,
    // and callers test for that.
    switch (broken.kind) {
    case Bound::None:
        return {};
    case Bound::Unreachable:
        return Name(broken.bit) + " can no longer be reached";
    case Bound::TwoLast:
        return std::to_string(broken.first) +
               " spots lead to no other unvisited spot, and only one can be last";
    case Bound::TooStrong:
        return Name(broken.bit) + " has " + std::to_string(broken.first) +
               " HP, and the fighter reaches at most " + std::to_string(broken.second) + " before it";
    case Bound::Colours:
        return "the roads join spots of two alternating colours, like a chessboard: the " +
               std::to_string(broken.first) + " fights left need " + std::to_string(broken.first / 2) +
               " of " + Name(broken.bit) + "'s colour, but " + std::to_string(broken.second) + " are left";
    }
    return {};
}

} // namespace Levels
