#pragma once

#include <algorithm>
#include <cstddef>

namespace GameData {

// The level index the player has reached, counting from 0 and never wrapped. It stops at Max, so
// that the level number shown and reported (the index plus one) is still a positive int; continuing
// at the limit stays there. Everything that makes, reads or shows an index uses these.
class LevelIndex {
public:
    static constexpr int Max = 2147483646;

    // The index after a continue.
    static constexpr int Next(int index) { return index < Max ? index + 1 : Max; }
    // The number a player sees and analytics receive for an index in 0 ... Max.
    static constexpr int Number(int index) { return std::clamp(index, 0, Max) + 1; }
    static constexpr bool IsValid(long long index) { return index >= 0 && index <= Max; }
    // The place in a list of `count` levels (at least one) that the index plays: levels cycle. The
    // game never makes a negative index; one would still pick a place inside the list.
    static constexpr std::size_t Position(int index, std::size_t count) {
        const auto n = static_cast<long long>(count);
        return static_cast<std::size_t>(((static_cast<long long>(index) % n) + n) % n);
    }
};

} // namespace GameData
