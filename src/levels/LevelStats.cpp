/*
 * Measures a level by playing it: seeded random plays give the win rate, and a memoised count
 * gives the number of winning orders. Both step over a SolverBoard with a 64-bit mask of beaten
 * spots and the current spot, where -1 stands for the spawn, so larger boards are not measured
 * this way. The fight chain needs no search, just the winning order passed in.
 */
#include "levels/LevelStats.h"

#include "levels/SeededRandom.h"
#include "levels/SolverBoard.h"

#include <unordered_map>

namespace Levels {

namespace {

// Plays once choosing uniformly among the accepted moves; true when the level is won.
bool PlayRandomly(const SolverBoard& board, SeededRandom& random) {
    std::uint64_t visited = 0;
    int at = -1;
    std::int64_t fighterHp = board.startHp;
    std::vector<int> open;
    while (visited != board.full) {
        open.clear();
        for (int next : board.MovesFrom(at)) {
            // Fights that would be lost stay on offer, so a bad pick can end the play.
            if (((visited >> next) & 1U) == 0 && next != at) {
                open.push_back(next);
            }
        }
        if (open.empty()) {
            return false;
        }
        const int next = open[random.Below(open.size())];
        const std::int64_t enemy = board.hp[static_cast<std::size_t>(next)];
        if (fighterHp <= enemy) {
            return false;
        }
        fighterHp += enemy;
        visited |= 1ULL << next;
        at = next;
    }
    return true;
}

// Adding 1 turns the spawn's -1 into 0.
struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& s) const {
        return static_cast<std::size_t>(s.first * 0x9E3779B97F4A7C15ULL ^
                                        static_cast<std::uint64_t>(s.second + 1));
    }
};

// Counts the winning completions from each state, stopping once the cap is passed.
class OrderCounter {
public:
    explicit OrderCounter(const SolverBoard& board)
        : _board(board) {}

    // fighterHp is left out of the memo key because visited fixes it: from 10, beating 3 and 5
    // gives 18 in either order.
    std::uint64_t Count(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (visited == _board.full) {
            return 1;
        }
        if (const auto found = _memo.find({visited, at}); found != _memo.end()) {
            return found->second;
        }
        // This 0 is not a count: with _capped set, the caller returns WinningOrdersCap instead.
        if (_memo.size() > StateCap) {
            _capped = true;
            return 0;
        }
        std::uint64_t total = 0;
        for (int next : _board.MovesFrom(at)) {
            const std::int64_t enemy = _board.hp[static_cast<std::size_t>(next)];
            if (((visited >> next) & 1U) == 0 && next != at && fighterHp > enemy) {
                total += Count(next, visited | 1ULL << next, fighterHp + enemy);
                // Returning before the memo is written keeps totals that were cut short out of it.
                if (total >= WinningOrdersCap || _capped) {
                    _capped = true;
                    return WinningOrdersCap;
                }
            }
        }
        _memo.emplace(std::pair{visited, at}, total);
        return total;
    }

    bool Capped() const { return _capped; }

private:
    static constexpr std::size_t StateCap = 1'000'000;
    const SolverBoard& _board;
    std::unordered_map<std::pair<std::uint64_t, int>, std::uint64_t, StateHash> _memo;
    bool _capped = false;
};

// The entries of order index locationSpots directly, and before is the fighter's strength ahead of
// the previous fight. From 10 against 5, 12 and 3, the 12 needed the 5 first (12 >= 10), but the 3
// did not need the 12 (3 < 15), so the result is 2.
std::size_t LongestChain(const GameData::LevelInfo& level, const std::vector<int>& order) {
    std::size_t longest = order.empty() ? 0 : 1;
    std::size_t run = longest;
    std::int64_t fighterHp = level.spawnSpot.unitsHP;
    std::int64_t before = fighterHp;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t enemy = level.locationSpots[static_cast<std::size_t>(order[i])]->unitsHP;
        if (i > 0) {
            run = enemy >= before ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        before = fighterHp;
        fighterHp += enemy;
    }
    return longest;
}

} // namespace

double RandomWinRate(const GameData::LevelInfo& level, std::uint64_t seed) {
    const SolverBoard board(level);
    if (board.Count() == 0 || board.Count() > 64) {
        return 0.0;
    }
    // The same board and seed give the same rate, in steps of 1/400.
    SeededRandom random(seed);
    int wins = 0;
    for (int play = 0; play < RandomPlays; ++play) {
        wins += PlayRandomly(board, random);
    }
    return static_cast<double>(wins) / RandomPlays;
}

LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder) {
    LevelStats stats;
    stats.randomWinRate = RandomWinRate(level);
    const SolverBoard board(level);
    // Outside 1 to 64 enemy spots, winningOrders stays 0 and is not marked as capped.
    if (board.Count() > 0 && board.Count() <= 64) {
        OrderCounter counter(board);
        stats.winningOrders = counter.Count(-1, 0, board.startHp);
        stats.ordersCapped = counter.Capped();
    }
    stats.longestFightChain = LongestChain(level, winningOrder);
    return stats;
}

} // namespace Levels
