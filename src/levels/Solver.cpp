#include "levels/Solver.h"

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

// The enemy spots of a level (non-empty cells other than the spawn), numbered 0..count-1 for bitmasks.
struct Board {
    std::vector<int> targets;            // bit -> spot id
    std::vector<int> bitOfSpot;          // spot id -> bit, or -1
    std::vector<std::int64_t> hp;        // bit -> hit points
    std::vector<std::vector<int>> moves; // bit -> bits of the targets its own list holds
    std::vector<int> firstMoves;         // bits the spawn record lists
    std::int64_t startHp = 0;

    explicit Board(const LevelInfo& level)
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
        firstMoves = ListedTargets(level.spawnSpot.connectedSpotsIds);
        for (int spotId : targets) {
            moves.push_back(
                ListedTargets(level.locationSpots[static_cast<std::size_t>(spotId)]->connectedSpotsIds));
        }
    }

    std::vector<int> ListedTargets(const std::vector<int>& ids) const {
        std::vector<int> bits;
        for (int id : ids) {
            if (id >= 0 && static_cast<std::size_t>(id) < bitOfSpot.size() &&
                bitOfSpot[static_cast<std::size_t>(id)] >= 0) {
                bits.push_back(bitOfSpot[static_cast<std::size_t>(id)]);
            }
        }
        return bits;
    }

    const std::vector<int>& MovesFrom(int bit) const {
        return bit < 0 ? firstMoves : moves[static_cast<std::size_t>(bit)];
    }

    std::string Name(int bit) const {
        return bit < 0 ? std::string("the spawn")
                       : "spot " + std::to_string(targets[static_cast<std::size_t>(bit)]);
    }

    // Why the fighter at `at` with `hp` and these spots visited cannot go on.
    std::string WhyStuck(int at, std::uint64_t visited, std::int64_t fighterHp) const {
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
};

struct StateHash {
    std::size_t operator()(const std::pair<std::uint64_t, int>& state) const {
        std::uint64_t h = state.first * 0x9E3779B97F4A7C15ULL;
        h ^= static_cast<std::uint64_t>(state.second + 1) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

class Search {
public:
    Search(const Board& board, std::size_t budget)
        : _board(board)
        , _budget(budget) {
        const std::size_t count = board.targets.size();
        _full = count == 64 ? ~0ULL : (1ULL << count) - 1;
    }

    // True when the level can be won from `at` with `visited`; fills the winning path.
    bool Run(int at, std::uint64_t visited, std::int64_t fighterHp) {
        if (visited == _full) {
            return true;
        }
        if (_exhausted) {
            return false;
        }
        if (_lost.contains({visited, at})) {
            return false;
        }
        if (_lost.size() >= _budget) {
            _exhausted = true;
            return false;
        }
        bool moved = false;
        for (int next : _board.MovesFrom(at)) {
            const std::int64_t enemyHp = _board.hp[static_cast<std::size_t>(next)];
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
            if (_exhausted) {
                return false;
            }
        }
        if (!moved && _path.size() >= _bestPath.size()) {
            if (_path.size() > _bestPath.size() || _bestWhy.empty()) {
                _bestPath = _path;
                _bestHpAfter = _hpAfter;
                _bestWhy = _board.WhyStuck(at, visited, fighterHp);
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
    std::uint64_t _full = 0;
    bool _exhausted = false;
    std::unordered_set<std::pair<std::uint64_t, int>, StateHash> _lost;
    std::vector<int> _path;
    std::vector<std::int64_t> _hpAfter;
    std::vector<int> _bestPath;
    std::vector<std::int64_t> _bestHpAfter;
    std::string _bestWhy;
};

std::vector<int> SpotIds(const Board& board, const std::vector<int>& bits) {
    std::vector<int> ids;
    ids.reserve(bits.size());
    for (int bit : bits) {
        ids.push_back(board.targets[static_cast<std::size_t>(bit)]);
    }
    return ids;
}

// Reasons visible without searching: an enemy spot that nothing lists, or that even the fighter's
// greatest possible strength does not beat.
std::string StaticReason(const Board& board) {
    const std::size_t count = board.targets.size();
    std::vector<bool> listed(count, false);
    for (int bit : board.firstMoves) {
        listed[static_cast<std::size_t>(bit)] = true;
    }
    for (std::size_t from = 0; from < count; ++from) {
        for (int bit : board.moves[from]) {
            if (static_cast<std::size_t>(bit) != from) {
                listed[static_cast<std::size_t>(bit)] = true;
            }
        }
    }
    std::int64_t total = board.startHp;
    for (std::int64_t hp : board.hp) {
        total += hp;
    }
    for (std::size_t bit = 0; bit < count; ++bit) {
        if (!listed[bit]) {
            return board.Name(static_cast<int>(bit)) +
                   " is in no other spot's connections (nor the spawn's), so it can never be entered";
        }
        const std::int64_t best = total - board.hp[bit];
        if (best <= board.hp[bit]) {
            return board.Name(static_cast<int>(bit)) + " has " + std::to_string(board.hp[bit]) +
                   " HP, and even after every other fight the fighter has only " + std::to_string(best);
        }
    }
    return {};
}

} // namespace

SolveResult Solve(const LevelInfo& level, std::size_t stateBudget) {
    const Board board(level);
    SolveResult result;
    result.startHp = board.startHp;
    const std::size_t count = board.targets.size();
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

    Search search(board, stateBudget);
    const bool won = search.Run(-1, 0, board.startHp);
    result.statesExamined = search.States();
    if (won) {
        result.verdict = Verdict::Winnable;
        result.order = SpotIds(board, search.Path());
        result.hpAfter = search.HpAfter();
    } else if (search.Exhausted()) {
        result.verdict = Verdict::TooLarge;
        result.reason = "gave up after examining " + std::to_string(stateBudget) + " states";
    } else {
        result.verdict = Verdict::Unwinnable;
        result.order = SpotIds(board, search.BestPath());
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
        result = Solve(level, 0);
        return result;
    }
    std::uint64_t visited = 0;
    int at = -1;
    std::int64_t fighterHp = board.startHp;
    for (std::size_t fight = 0; fight < count; ++fight) {
        int chosen = -1;
        for (int next : board.MovesFrom(at)) {
            const std::int64_t hp = board.hp[static_cast<std::size_t>(next)];
            if (((visited >> next) & 1U) != 0 || hp >= fighterHp) {
                continue;
            }
            const std::int64_t chosenHp = chosen < 0 ? 0 : board.hp[static_cast<std::size_t>(chosen)];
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
