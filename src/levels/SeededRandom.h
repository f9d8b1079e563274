#pragma once

#include <cstdint>

namespace Levels {

// A small random source whose sequence depends only on its seed (splitmix64), the same on every
// compiler and library, so that a seed always gives the same levels.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound); 0 when bound is 0.
    std::uint64_t Below(std::uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

    // Uniform in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        return high <= low
                   ? low
                   : low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low) + 1));
    }

    // True with the given chance in percent.
    bool Percent(int chance) { return static_cast<int>(Below(100)) < chance; }

private:
    std::uint64_t _state;
};

} // namespace Levels
