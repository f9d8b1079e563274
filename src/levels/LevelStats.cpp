/*
 * Weighs a level by a memoised walk over its states, from the spawn until all enemy spots are
 * visited. MeasureLevel builds a SolverBoard and runs From, which fills _outcomes from the deepest
 * states back to the start through Expand. If the start can be won, Decisions then goes over the
 * winning states again, reads those outcomes and asks FightsLeft how long each losing choice stays
 * hidden. Both passes draw on one budget; once it is spent, the chances, order counts and decision
 * figures are not reported.
 */
#include "levels/LevelStats.h"

#include "levels/SolverBoard.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Levels {

namespace {

// The spawn is spot -1, so adding 1 brings the lowest spot number to 0 before the cast to
// unsigned.
struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& s) const {
        return static_cast<std::size_t>(s.first * 0x9E3779B97F4A7C15ULL ^
                                        static_cast<std::uint64_t>(s.second + 1));
    }
};

using State = std::pair<std::uint64_t, int>; // visited spots, current spot

// What follows from one state: how many orders win from it, and the chances of each player.
struct Outcome {
    std::uint64_t orders = 0;
    bool overflow = false;
    double random = 0.0;
    double informed = 0.0;
    // A count that wrapped can land on 0, so the overflow flag has to count as a win as well.
    bool Wins() const { return orders > 0 || overflow; }
};

// Weighs every state the level can reach, once each. A state the solver's bounds prove lost is not
// expanded: no order wins from it, so both players' chances there are 0 as well.
class Measure {
public:
    Measure(const SolverBoard& board, SearchBudget& budget)
        : _board(board)
        , _budget(budget) {}

    // The key leaves out fighterHp because it is always the starting hit points plus those of the
    // visited spots. Each level of recursion adds one visited spot, so the depth is at most 64. A
    // state with every spot visited is answered before the lookup and never stored.
    Outcome From(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (visited == _board.full) {
            return {1, false, 1.0, 1.0};
        }
        if (const auto found = _outcomes.find({visited, at}); found != _outcomes.end()) {
            return found->second;
        }
        if (OutOfBudget()) {
            return {};
        }
        Outcome outcome;
        if (!_board.Hopeless(at, visited, fighterHp)) {
            outcome = Expand(at, visited, fighterHp);
        }
        // Once the budget is spent, children may have come back as empty outcomes, so this sum may
        // be partial and must not be remembered as the state's real answer.
        if (!_spent) {
            _outcomes.emplace(State{visited, at}, outcome);
        }
        return outcome;
    }

    // Counts the decisions along every winning path from this (winning) state.
    void Decisions(int at, std::uint64_t visited, std::int64_t fighterHp, LevelStats& stats) {
        // Many paths lead to the same state; the insert into _decided fails on a later visit, so a
        // state adds its decision and its wrong fights only once.
        if (visited == _board.full || _spent || !_decided.insert({visited, at}).second) {
            return;
        }
        int winnable = 0;
        std::vector<int> right;
        std::vector<int> wrong;
        ForEachFight(at, visited, fighterHp, [&](int next, std::int64_t enemy) {
            ++winnable;
            const Outcome child = From(next, visited | 1ULL << next, fighterHp + enemy);
            (child.Wins() ? right : wrong).push_back(next);
        });
        // With fights against a, b and c all winnable and only c leading to a loss, this state is
        // one decision and c one wrong choice. If c leaves 3 more fights to win and a wrong choice
        // elsewhere leaves 0, the longest is 3 and the mean 1.5.
        if (winnable > 1 && !wrong.empty()) {
            ++stats.decisions;
            for (int next : wrong) {
                const int after = FightsLeft(next, visited | 1ULL << next, fighterHp + Hp(next));
                stats.longestBeforeWrongShows = std::max(stats.longestBeforeWrongShows, after);
                _wrongFights += after;
                ++_wrongChoices;
            }
        }
        // Only winning children are followed, which keeps the precondition that this method starts
        // from a winning state.
        for (int next : right) {
            Decisions(next, visited | 1ULL << next, fighterHp + Hp(next), stats);
        }
    }

    bool Spent() const { return _spent; }
    std::size_t States() const { return _outcomes.size() + _fightsLeft.size(); }
    double MeanWrongFights() const {
        return _wrongChoices == 0 ? 0.0 : static_cast<double>(_wrongFights) / _wrongChoices;
    }

private:
    // Whether the budget is spent, counting one more state against it.
    bool OutOfBudget() {
        // Once set, the flag stays set, so the recursion unwinds without expanding further states.
        // States() adds both maps, so a lost state held in each counts twice.
        _spent = _spent || _budget.Spent(States());
        return _spent;
    }

    std::int64_t Hp(int bit) const { return _board.hp[static_cast<std::size_t>(bit)]; }

    // Calls fight(next, enemy) for every move the rules accept that the fighter wins; returns the
    // number of moves the rules accept.
    template <typename Fight>
    int ForEachFight(int at, std::uint64_t visited, std::int64_t fighterHp, Fight&& fight) const {
        int open = 0;
        for (int next : _board.MovesFrom(at)) {
            if (((visited >> next) & 1U) != 0 || next == at) {
                continue;
            }
            // Counted before the strength test: a fight that would be lost is still a move the
            // random player can pick.
            ++open;
            if (fighterHp > Hp(next)) {
                fight(next, Hp(next));
            }
        }
        return open;
    }

    Outcome Expand(int at, std::uint64_t visited, std::int64_t fighterHp) {
        Outcome outcome;
        int winnable = 0;
        const int open = ForEachFight(at, visited, fighterHp, [&](int next, std::int64_t enemy) {
            ++winnable;
            const Outcome child = From(next, visited | 1ULL << next, fighterHp + enemy);
            // Unsigned addition wraps around, so a sum below the old count shows an overflow. The
            // test has to come before the addition that changes the count.
            outcome.overflow =
                outcome.overflow || child.overflow || outcome.orders + child.orders < outcome.orders;
            outcome.orders += child.orders;
            outcome.random += child.random;
            outcome.informed += child.informed;
        });
        // With 10 HP and open spots of 3, 8 and 15 HP, where beating the 3 always wins and beating
        // the 8 always loses, random is 1 / 3 and informed is 1 / 2. The 15 adds nothing to the
        // sum but still counts in open.
        outcome.random = open == 0 ? 0.0 : outcome.random / open;
        outcome.informed = winnable == 0 ? 0.0 : outcome.informed / winnable;
        return outcome;
    }

    // The most fights the fighter can still win, in any order, from a state that cannot be won.
    int FightsLeft(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (const auto found = _fightsLeft.find({visited, at}); found != _fightsLeft.end()) {
            return found->second;
        }
        if (OutOfBudget()) {
            return 0;
        }
        // The solver's bounds are not asked here: a state they prove lost may still allow several
        // fights, and that number is the answer wanted.
        int most = 0;
        ForEachFight(at, visited, fighterHp, [&](int next, std::int64_t enemy) {
            most = std::max(most, 1 + FightsLeft(next, visited | 1ULL << next, fighterHp + enemy));
        });
        _fightsLeft.emplace(State{visited, at}, most);
        return most;
    }

    const SolverBoard& _board;
    SearchBudget& _budget;
    bool _spent = false;
    std::unordered_map<State, Outcome, StateHash> _outcomes;
    std::unordered_map<State, int, StateHash> _fightsLeft;
    std::unordered_set<State, StateHash> _decided;
    std::int64_t _wrongFights = 0;
    int _wrongChoices = 0;
};

std::size_t LongestChain(const GameData::LevelInfo& level, const std::vector<int>& order) {
    std::size_t longest = order.empty() ? 0 : 1;
    std::size_t run = longest;
    std::int64_t fighterHp = level.spawnSpot.unitsHP;
    std::int64_t before = fighterHp;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t enemy = level.locationSpots[static_cast<std::size_t>(order[i])]->unitsHP;
        if (i > 0) {
            // before is the strength ahead of the previous fight. Starting at 10 HP against 5, 12
            // and 20, the 12 is at least 10 and the 20 at least 15, so the run grows to 3. Had the
            // second enemy had 9, the run would have gone back to 1.
            run = enemy >= before ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        before = fighterHp;
        fighterHp += enemy;
    }
    return longest;
}

} // namespace

LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder) {
    return MeasureLevel(level, winningOrder, SearchBudget::States(DefaultMeasureStates));
}

LevelStats MeasureLevel(const GameData::LevelInfo& level, const std::vector<int>& winningOrder,
                        SearchBudget budget) {
    LevelStats stats;
    stats.longestFightChain = LongestChain(level, winningOrder);
    // Set first so that the early returns below report the count as not exact; a full measurement
    // overwrites it.
    stats.ordersCapped = true;
    const SolverBoard board(level);
    // The visited set is a 64-bit mask with one bit per enemy spot, so a larger board must be
    // turned away before Measure shifts by a spot number.
    if (board.Count() == 0 || board.Count() > 64) {
        stats.reach = LevelStats::Reach::NotMeasured;
        stats.why = board.Count() == 0 ? "the board has no enemy spot"
                                       : "the board has " + std::to_string(board.Count()) +
                                             " enemy spots; the measures take at most 64";
        return stats;
    }
    Measure measure(board, budget);
    const Outcome start = measure.From(-1, 0, board.startHp);
    if (start.Wins()) {
        measure.Decisions(-1, 0, board.startHp, stats);
    }
    stats.states = measure.States();
    // The budget can also run out during Decisions, after From has finished, so the counts it has
    // already put into stats are cleared.
    if (measure.Spent()) {
        stats.reach = LevelStats::Reach::Unknown;
        stats.decisions = 0;
        stats.longestBeforeWrongShows = 0;
        return stats;
    }
    stats.winningOrders = start.orders;
    stats.ordersOverflow = start.overflow;
    stats.ordersCapped = start.overflow;
    stats.randomWinRate = start.random;
    stats.informedWinRate = start.informed;
    stats.meanBeforeWrongShows = measure.MeanWrongFights();
    return stats;
}

} // namespace Levels
