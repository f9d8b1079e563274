#pragma once

#include <optional>
#include <string_view>

namespace Levels {

// How hard a generated level is, measured by the share of thinking players who win it (those who
// never start a fight they lose and choose uniformly among the fights they win) and by the number of
// real decisions on its winning paths.
enum class Difficulty { Easy, Medium, Hard };

const char* ToString(Difficulty difficulty);
std::optional<Difficulty> DifficultyNamed(std::string_view name);

// A band of win rates: [low, high).
struct WinRateBand {
    double low;
    double high;
    bool Holds(double rate) const { return rate >= low && rate < high; }
};
// The band of informed win rates a level of this difficulty falls in.
WinRateBand BandOf(Difficulty difficulty);
// The fewest real decisions a level of this difficulty offers.
int DecisionsOf(Difficulty difficulty);

} // namespace Levels
