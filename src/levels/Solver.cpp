/*
 * Decides whether a level can be won, and also plays it greedily for comparison. Solve first
 * answers what needs no search: no enemy spots, more than 64 of them, or a reason found by
 * StaticReason. Otherwise Search::Run goes depth first from the spawn, remembers lost states in
 * _lost and keeps the current order in _path. Solve turns its result into a verdict, translating
 * bit numbers back to spot ids. PlayGreedy uses the same board but follows a single line of play
 * without going back.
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
    // Reached only by a value that the switch has no case for.
    return "unknown";
}

namespace {

using GameData::LevelInfo;
using Board = SolverBoard;

// The + 1 turns the spawn's -1 into 0 before the cast to unsigned.
struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& state) const {
        std::uint64_t h = state.first * 0x9E3779B97F4A7C15ULL;
        h ^= static_cast<std::uint64_t>(state.second + 1) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Meant for one Run from the spawn. _path and _hpAfter grow and shrink together with the
// recursion. A win returns through all levels without popping, which leaves the winning order in
// them. After a full search without a win they are empty, and the best dead end is in _bestPath.
class Search {
public:
    Search(const Board& board, SearchBudget& budget)
        : _board(board)
        , _budget(budget) {}

    // True when the level can be won from `at` with `visited`; fills the winning path. Moves are
    // tried in list order, and a cut branch never holds a win, so the first winning order in that
    // order is the one found.
    bool Run(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (visited == _board.full) {
            return true;
        }
        if (_exhausted || _lost.contains({visited, at})) {
            return false;
        }
        // Only states already proved lost count against the budget, since they are what fills the
        // memory; the unfinished ones on the path number at most 64.
        if (_budget.Spent(_lost.size())) {
            _exhausted = true;
            return false;
        }
        bool moved = false;
        if (!_board.Hopeless(at, visited, fighterHp)) {
            for (int next : _board.MovesFrom(at)) {
                const std::int64_t enemyHp = _board.hp[static_cast<std::size_t>(next)];
                // Equal hit points lose the fight, so the enemy must be strictly weaker.
                if (((visited >> next) & 1U) != 0 || fighterHp <= enemyHp) {
                    continue;
                }
                moved = true;
                _path.push_back(next);
                _hpAfter.push_back(fighterHp + enemyHp);
                if (Run(next, visited | 1ULL << next, fighterHp + enemyHp)) {
                    return true;
                }
                _path.pop_back();
                _hpAfter.pop_back();
                // Leaving here skips the insert into _lost: this state was not searched to the
                // end, so it is not proved lost.
                if (_exhausted) {
                    return false;
                }
            }
        }
        // Only states from which no fight was tried are candidates, including those cut by the
        // bounds. The first of several equally long paths is kept. The empty _bestWhy lets a dead
        // end at the start itself be recorded, where both paths have length 0.
        if (!moved && _path.size() >= _bestPath.size() &&
            (_path.size() > _bestPath.size() || _bestWhy.empty())) {
            _bestPath = _path;
            _bestHpAfter = _hpAfter;
            _bestWhy = _board.WhyStuck(at, visited, fighterHp);
            // A state cut by the bounds may still have fights the fighter can win, and WhyStuck
            // would call them lost, so the bound's reason replaces its text.
            if (std::string hopeless = _board.WhyHopeless(at, visited, fighterHp); !hopeless.empty()) {
                _bestWhy = hopeless;
            }
        }
        _lost.insert({visited, at});
        return false;
    }

    bool Exhausted() const { return _exhausted; }
    // On a win the states along the path are not in _lost, so they are added, with 1 for the
    // start.
    std::size_t States() const { return _lost.size() + _path.size() + 1; }
    const std::vector<int>& Path() const { return _path; }
    const std::vector<std::int64_t>& HpAfter() const { return _hpAfter; }
    const std::vector<int>& BestPath() const { return _bestPath; }
    const std::vector<std::int64_t>& BestHpAfter() const { return _bestHpAfter; }
    const std::string& BestWhy() const { return _bestWhy; }

private:
    const Board& _board;
    SearchBudget& _budget;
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
    const std::size_t count = board.targets.size();
    // outMask leaves out a spot's link to itself, so a spot listed only by itself counts as not
    // listed. The shifts below need at most 64 spots, which Solve has checked.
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
        // Starting at 5 HP against 3, 4 and 20, the total is 32, so the fighter meets the 20 with
        // at most 12 and cannot win. Equal strength is not enough either.
        const std::int64_t best = total - board.hp[bit];
        if (best <= board.hp[bit]) {
            return board.Name(static_cast<int>(bit)) + " has " + std::to_string(board.hp[bit]) +
                   " HP, and even after every other fight the fighter has only " + std::to_string(best);
        }
    }
    // Comes after the two simpler tests so that their more direct reasons are given first.
    if (std::string hopeless = board.WhyHopeless(-1, 0, board.startHp); !hopeless.empty()) {
        return "from the start, " + hopeless;
    }
    return {};
}

} // namespace

SolveResult Solve(const LevelInfo& level, std::size_t stateBudget) {
    return Solve(level, SearchBudget::States(stateBudget));
}

// The budget is this call's own copy. Search refers to it, so TimeRanOut can be asked after the
// run to tell which limit ended the search.
SolveResult Solve(const LevelInfo& level, SearchBudget budget) {
    const Board board(level);
    SolveResult result;
    result.startHp = board.startHp;
    const std::size_t count = board.Count();
    if (count == 0) {
        result.verdict = Verdict::Unwinnable;
        result.reason = "the board has no enemy spot, so there is no fight to win";
        return result;
    }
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

    Search search(board, budget);
    const bool won = search.Run(-1, 0, board.startHp);
    result.statesExamined = search.States();
    if (won) {
        result.verdict = Verdict::Winnable;
        result.order = board.SpotIds(search.Path());
        result.hpAfter = search.HpAfter();
    } else if (search.Exhausted()) {
        // A search that stopped early has proved nothing, so this must be tested before the level
        // is called unwinnable.
        result.verdict = Verdict::TooLarge;
        result.reason =
            budget.TimeRanOut()
                ? "ran out of time after examining " + std::to_string(result.statesExamined) + " states"
                : "gave up after examining " + std::to_string(budget.StateLimit()) + " states";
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
        // Solve answers both of these counts before it searches, so the state limit of 0 is never
        // used.
        result = Solve(level, 0);
        return result;
    }
    std::uint64_t visited = 0;
    int at = -1;
    std::int64_t fighterHp = board.startHp;
    // Each round wins one fight or returns, so leaving the loop means that all enemy spots are
    // visited.
    for (std::size_t fight = 0; fight < count; ++fight) {
        int chosen = -1;
        for (int next : board.MovesFrom(at)) {
            const std::int64_t hp = board.hp[static_cast<std::size_t>(next)];
            if (((visited >> next) & 1U) != 0 || hp >= fighterHp) {
                continue;
            }
            const std::int64_t chosenHp = chosen < 0 ? 0 : board.hp[static_cast<std::size_t>(chosen)];
            // The comparisons are strict, so the spot listed first wins a tie. With 10 HP and
            // spots of 4, 9 and 4 HP, WeakestFirst takes the first 4 and StrongestBeatableFirst
            // takes the 9.
            if (chosen < 0 || (choice == GreedyChoice::WeakestFirst ? hp < chosenHp : hp > chosenHp)) {
                chosen = next;
            }
        }
        if (chosen < 0) {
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
