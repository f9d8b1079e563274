/*
 * Checks random integers from the shared Random and from a separate RandomState: a seed fixes the
 * sequence, and the upper bound is left out.
 */
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace Engine;

TEST(Random, SameSeedSameSequenceAndEveryValueInRange) {
    Runtime rt;
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 3), first[i]);

    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
    }
    for (int c : counts)
        EXPECT_GT(c, 800); // each of the three values shows up about a third of the time
}

TEST(Random, EmptyOrSingleRangesAndExtremeBounds) {
    RandomState state(7);
    EXPECT_EQ(state.Range(5, 5), 5);
    // Reversed bounds act like an empty range and give the first argument.
    EXPECT_EQ(state.Range(5, 2), 5);
    EXPECT_EQ(state.Range(0, 1), 0);
    for (int i = 0; i < 100; ++i) {
        // The width, 2^32 - 1, does not fit in an int.
        const int v = state.Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

} // namespace
