#pragma once

#include "engine/core/RandomState.h"

#include <cstdint>

namespace Engine {

// Seedable uniform random integers; the same seed gives the same sequence on every platform.
class Random {
public:
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static void InitState(std::uint64_t seed);
};

} // namespace Engine
