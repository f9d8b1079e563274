/*
 * Maps raw 64-bit draws onto an integer range without bias, and forwards the static calls to the
 * generator of the current runtime, which must exist or Current throws.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine {

int RandomState::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, as the distance from INT_MIN to INT_MAX overflows an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 10 the limit ends in 1610, so the six highest draws are thrown again.
    std::uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Runtime::Current().random.Range(minInclusive, maxExclusive);
}

void Random::InitState(std::uint64_t seed) {
    Runtime::Current().random.Seed(seed);
}

} // namespace Engine
