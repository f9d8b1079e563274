/*
 * Decides whether a level can be won by a depth-first search over the orders of fights. Solve
 * first turns away empty and oversized boards, then asks StaticReason for a cheap proof of loss,
 * and only then runs Search, which cuts branches with Hopeless and remembers lost states. Inside,
 * spots are bit numbers in 64-bit masks and -1 stands for the spawn; results are turned back into
 * spot ids at the end. PlayGreedy plays one line by a fixed choice, without going back.
 */
#include "levels/Solver.h"

#include "levels/SolverBoard.h"

#include <bit>
#include <cstdint>
#include <unordered_set>

namespace Levels {

const char* ToString(Verdict verdict) {
    switch (verdict) {
    case Verdict::Winnable:
        return "winnable";
    case Verdict::Unwinnable:
        return "not winnable";
    case Verdict::TooLarge:
        return "too large to decide";
    }
    return "unknown";
}

namespace {

using GameData::LevelInfo;
using Board = SolverBoard;

int Bits(std::uint64_t mask) {
    return std::popcount(mask);
}

// Hashes a search state, the beaten spots and the current one; adding 1 turns the spawn's -1 into
// 0 before mixing.
struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& state) const {
        std::uint64_t h = state.first * 0x9E3779B97F4A7C15ULL;
        h ^= static_cast<std::uint64_t>(state.second + 1) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Why no order can finish from `at` with `visited`, judged without trying orders; empty when these
// bounds leave hope. Each test is necessary for a win, so cutting a branch on it never loses one:
// - every unvisited spot must be reachable from `at` through unvisited spots;
// - at most one unvisited spot may lead to no other unvisited spot (it has to be the last);
// - taking the beatable unvisited spots weakest first, ignoring roads, must beat them all;
// - on a two-coloured board the moves alternate colours, so the unvisited spots of each colour are
//   fixed in number.
std::string Hopeless(const Board& board, int at, std::uint64_t visited, std::int64_t fighterHp) {
    const std::uint64_t unvisited = board.full & ~visited;
    std::uint64_t reached = 0;
    // Spreads out from the current spot one ring at a time. rest &= rest - 1 clears the lowest set
    // bit, so the inner loop takes each spot of the ring once. Hit points are ignored, which can
    // only make more spots seem reachable.
    for (std::uint64_t frontier = board.OutOf(at) & unvisited; frontier != 0;) {
        reached |= frontier;
        std::uint64_t next = 0;
        for (std::uint64_t rest = frontier; rest != 0; rest &= rest - 1) {
            next |= board.outMask[static_cast<std::size_t>(std::countr_zero(rest))];
        }
        frontier = next & unvisited & ~reached;
    }
    if (reached != unvisited) {
        return board.Name(std::countr_zero(unvisited & ~reached)) + " can no longer be reached";
    }
    int lastOnes = 0;
    for (std::uint64_t rest = unvisited; rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        const std::uint64_t onward = board.outMask[static_cast<std::size_t>(bit)] & unvisited;
        const std::uint64_t from = board.inMask[static_cast<std::size_t>(bit)] & unvisited;
        // A spot that the current one leads to can be entered right now, with its neighbour still
        // free to go on to, so the second case does not apply to it.
        const bool fromHere = ((board.OutOf(at) >> bit) & 1U) != 0;
        // No way on, or the one way in is the only way on (and is used up by coming in).
        lastOnes += onward == 0 || (!fromHere && std::popcount(from) == 1 && onward == from);
    }
    if (lastOnes > 1) {
        return std::to_string(lastOnes) + " spots lead to no other unvisited spot, and only one can be last";
    }
    // This relies on byHp running from weak to strong: if the weakest spot left is too strong, so
    // are all the others. From 10, enemies of 4 and 20 fail at 14, while 4, 8 and 20 pass, with 14
    // and then 22.
    std::int64_t strength = fighterHp;
    for (int bit : board.byHp) {
        const std::int64_t enemy = board.hp[static_cast<std::size_t>(bit)];
        if (((unvisited >> bit) & 1U) == 0) {
            continue;
        }
        if (enemy >= strength) {
            return board.Name(bit) + " has " + std::to_string(enemy) +
                   " HP, and the fighter reaches at most " + std::to_string(strength) + " before it";
        }
        strength += enemy;
    }
    if (board.bipartite) {
        const int left = Bits(unvisited);
        // The next fight is on the other colour and the one after it on this colour again, so this
        // colour gets the smaller half: of 5 fights left, 3 fall on the other colour and 2 on this
        // one. The complement also sets bits beyond the board, which the mask with unvisited
        // drops.
        const std::uint64_t sameColour = board.SpawnColoured(at) ? board.spawnColour : ~board.spawnColour;
        const int same = Bits(unvisited & sameColour);
        if (same != left / 2) {
            return "the roads join spots of two alternating colours, like a chessboard: the " +
                   std::to_string(left) + " fights left need " + std::to_string(left / 2) + " of " +
                   board.Name(at) + "'s colour, but " + std::to_string(same) + " are left";
        }
    }
    return {};
}

class Search {
public:
    Search(const Board& board, std::size_t budget)
        : _board(board)
        , _budget(budget) {}

    // True when the level can be won from `at` with `visited`; fills the winning path. Moves are
    // tried in list order, and a cut branch never holds a win, so the first winning order in that
    // order is the one found.
    bool Run(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (visited == _board.full) {
            return true;
        }
        // Hit points are not part of the key: the fighter holds the starting points plus those of
        // every beaten enemy, so visited fixes them. A state lost once is therefore lost however
        // it is reached.
        if (_exhausted || _lost.contains({visited, at})) {
            return false;
        }
        // The budget limits the states recorded as lost. Once it is spent, false means undecided,
        // and Exhausted tells the caller so.
        if (_lost.size() >= _budget) {
            _exhausted = true;
            return false;
        }
        bool moved = false;
        if (Hopeless(_board, at, visited, fighterHp).empty()) {
            for (int next : _board.MovesFrom(at)) {
                const std::int64_t enemyHp = _board.hp[static_cast<std::size_t>(next)];
                if (((visited >> next) & 1U) != 0 || fighterHp <= enemyHp) {
                    continue;
                }
                moved = true;
                _path.push_back(next);
                _hpAfter.push_back(fighterHp + enemyHp);
                // On a win _path and _hpAfter are left filled, since Solve reads the winning order
                // from them. Otherwise both are popped together to stay in step.
                if (Run(next, visited | 1ULL << next, fighterHp + enemyHp)) {
                    return true;
                }
                _path.pop_back();
                _hpAfter.pop_back();
                // Leaving here keeps this state out of _lost, because nothing has been proved
                // about it.
                if (_exhausted) {
                    return false;
                }
            }
        }
        // Only a state from which no fight was tried ends a play, whether it was cut or had no
        // fight to win. A longer path replaces the best one and an equally long one does not; the
        // test for an empty _bestWhy lets in the first, even with no fights won.
        if (!moved && _path.size() >= _bestPath.size() &&
            (_path.size() > _bestPath.size() || _bestWhy.empty())) {
            _bestPath = _path;
            _bestHpAfter = _hpAfter;
            _bestWhy = _board.WhyStuck(at, visited, fighterHp);
            // A bound that rules out every order explains more than the local reason, so it
            // replaces it.
            if (std::string hopeless = Hopeless(_board, at, visited, fighterHp); !hopeless.empty()) {
                _bestWhy = hopeless;
            }
        }
        _lost.insert({visited, at});
        return false;
    }

    bool Exhausted() const { return _exhausted; }
    std::size_t States() const { return _lost.size() + _path.size() + 1; }
    const std::vector<int>& Path() const { return _path; }
    const std::vector<std::int64_t>& HpAfter() const { return _hpAfter; }
    const std::vector<int>& BestPath() const { return _bestPath; }
    const std::vector<std::int64_t>& BestHpAfter() const { return _bestHpAfter; }
    const std::string& BestWhy() const { return _bestWhy; }

private:
    const Board& _board;
    std::size_t _budget;
    bool _exhausted = false;
    std::unordered_set<std::pair<std::uint64_t, int>, StateHash> _lost;
    std::vector<int> _path;
    std::vector<std::int64_t> _hpAfter;
    std::vector<int> _bestPath;
    std::vector<std::int64_t> _bestHpAfter;
    std::string _bestWhy;
};

// Reasons visible without searching: an enemy spot that nothing lists, or that even the fighter's
// greatest possible strength does not beat.
std::string StaticReason(const Board& board) {
    // The board must have at most 64 spots, which Solve checks first, because shifting a 64-bit
    // value by 64 or more is undefined.
    const std::size_t count = board.targets.size();
    std::uint64_t listed = board.firstMask;
    for (std::uint64_t out : board.outMask) {
        listed |= out;
    }
    std::int64_t total = board.startHp;
    for (std::int64_t hp : board.hp) {
        total += hp;
    }
    for (std::size_t bit = 0; bit < count; ++bit) {
        if (((listed >> bit) & 1U) == 0) {
            return board.Name(static_cast<int>(bit)) +
                   " is in no other spot's connections (nor the spawn's), so it can never be entered";
        }
        // The fighter is strongest after beating everything else. From 10 with enemies of 4 and 20
        // the total is 34, so the 20 meets a fighter of 14 at best and cannot be beaten. A tie
        // also fails.
        const std::int64_t best = total - board.hp[bit];
        if (best <= board.hp[bit]) {
            return board.Name(static_cast<int>(bit)) + " has " + std::to_string(board.hp[bit]) +
                   " HP, and even after every other fight the fighter has only " + std::to_string(best);
        }
    }
    // Comes last, so that the simpler causes above are reported first.
    if (std::string hopeless = Hopeless(board, -1, 0, board.startHp); !hopeless.empty()) {
        return "from the start, " + hopeless;
    }
    return {};
}

} // namespace

SolveResult Solve(const LevelInfo& level, std::size_t stateBudget) {
    const Board board(level);
    SolveResult result;
    result.startHp = board.startHp;
    const std::size_t count = board.Count();
    if (count == 0) {
        result.verdict = Verdict::Unwinnable;
        result.reason = "the board has no enemy spot, so there is no fight to win";
        return result;
    }
    // Each spot needs its own bit in a 64-bit mask.
    if (count > 64) {
        result.verdict = Verdict::TooLarge;
        result.reason =
            "the board has " + std::to_string(count) + " enemy spots; the solver decides at most 64";
        return result;
    }
    if (std::string reason = StaticReason(board); !reason.empty()) {
        result.verdict = Verdict::Unwinnable;
        result.reason = std::move(reason);
        return result;
    }

    Search search(board, stateBudget);
    const bool won = search.Run(-1, 0, board.startHp);
    result.statesExamined = search.States();
    if (won) {
        result.verdict = Verdict::Winnable;
        result.order = board.SpotIds(search.Path());
        result.hpAfter = search.HpAfter();
    } else if (search.Exhausted()) {
        // Running out of budget proves nothing either way, so it is kept apart from a finished
        // search that found no win.
        result.verdict = Verdict::TooLarge;
        result.reason = "gave up after examining " + std::to_string(stateBudget) + " states";
    } else {
        result.verdict = Verdict::Unwinnable;
        result.order = board.SpotIds(search.BestPath());
        result.hpAfter = search.BestHpAfter();
        result.reason = "every order of fights gets stuck; the longest wins " +
                        std::to_string(result.order.size()) + " of " + std::to_string(count) +
                        " fights, then " + search.BestWhy();
    }
    return result;
}

SolveResult PlayGreedy(const LevelInfo& level, GreedyChoice choice) {
    const Board board(level);
    SolveResult result;
    result.startHp = board.startHp;
    const std::size_t count = board.targets.size();
    if (count == 0 || count > 64) {
        // Solve answers these counts before it searches, so the budget of 0 has no effect.
        result = Solve(level, 0);
        return result;
    }
    std::uint64_t visited = 0;
    int at = -1;
    std::int64_t fighterHp = board.startHp;
    // Each round beats a new spot, so count rounds clear the board.
    for (std::size_t fight = 0; fight < count; ++fight) {
        int chosen = -1;
        for (int next : board.MovesFrom(at)) {
            const std::int64_t hp = board.hp[static_cast<std::size_t>(next)];
            if (((visited >> next) & 1U) != 0 || hp >= fighterHp) {
                continue;
            }
            const std::int64_t chosenHp = chosen < 0 ? 0 : board.hp[static_cast<std::size_t>(chosen)];
            // The strict comparison keeps the first of equals in list order: offered 3, 5 and 3,
            // the weakest-first choice takes the first 3.
            if (chosen < 0 || (choice == GreedyChoice::WeakestFirst ? hp < chosenHp : hp > chosenHp)) {
                chosen = next;
            }
        }
        if (chosen < 0) {
            // The verdict here speaks only of this one play; another order may still win the
            // level. The fights won so far stay in the result.
            result.verdict = Verdict::Unwinnable;
            result.reason =
                "lost after " + std::to_string(fight) + " fights: " + board.WhyStuck(at, visited, fighterHp);
            return result;
        }
        fighterHp += board.hp[static_cast<std::size_t>(chosen)];
        visited |= 1ULL << chosen;
        at = chosen;
        result.order.push_back(board.targets[static_cast<std::size_t>(chosen)]);
        result.hpAfter.push_back(fighterHp);
    }
    result.verdict = Verdict::Winnable;
    return result;
}

} // namespace Levels
