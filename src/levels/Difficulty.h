#pragma once

#include <optional>
#include <string_view>

namespace Levels {

// How hard a generated level is, measured by the share of random plays that win it.
enum class Difficulty { Easy, Medium, Hard };

const char* ToString(Difficulty difficulty);
std::optional<Difficulty> DifficultyNamed(std::string_view name);

// The band of random win rates a level of this difficulty falls in: [low, high).
struct WinRateBand {
    double low;
    double high;
    bool Holds(double rate) const { return rate >= low && rate < high; }
};
WinRateBand BandOf(Difficulty difficulty);

} // namespace Levels
