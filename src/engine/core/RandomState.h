/*
 * Advances one 64-bit counter by a fixed odd step and scrambles a copy of it for each draw, so the
 * counter is the whole state and reseeding replays the same sequence.
 */
#pragma once

#include <cstdint>

namespace Engine {

// The generator behind Random (SplitMix64), owned by the runtime.
class RandomState {
public:
    explicit RandomState(std::uint64_t seed = 0x5eed5eedULL)
        : state_(seed) {}
    void Seed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int Range(int minInclusive, int maxExclusive);

private:
    std::uint64_t state_;
};

} // namespace Engine
