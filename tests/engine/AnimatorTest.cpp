/*
 * Drives an Animator on a bare scene object and checks what it keeps: the latest value of each
 * parameter by kind, and a bounded record of the sets. The tests set parameters under ids hashed
 * from their names, then read the values through the getters and the record through Event. Time
 * comes from the fixture's Runtime, so ages and frame numbers move only when a test steps frames.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Engine;

TEST(Animator, StringToHashIsFnv1a32) {
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("")), 2166136261u);
    // The ids are held as int, and a hash this large would be negative there, so it is cast before
    // comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("a")), 0xe40c292cu);
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("foobar")), 0xbf9cf968u);
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("Dance"));
}

// Members are built in the order they are declared, so rt has to stay above animator, which is
// made in its scene.
struct AnimatorFixture : ::testing::Test {
    Runtime rt;
    Animator* animator = rt.scene.CreateGameObject("model")->AddComponent<Animator>();
    const int run = Animator::StringToHash("Run");
    const int attack = Animator::StringToHash("RandomAttack");
    const int win = Animator::StringToHash("WinFight");
};

TEST_F(AnimatorFixture, ParametersHoldWhatWasSetAndRecordEachSet) {
    EXPECT_FALSE(animator->HasParameter(run));
    EXPECT_FALSE(animator->GetBool(run));
    animator->SetBool(run, true);
    animator->SetInteger(attack, 2);
    // Three frames pass between the first two sets and the trigger, so run is 3/60 s old below,
    // while win has age 0 and is recorded on frame 3.
    rt.StepFrames(3, 1.0 / 60.0);
    animator->SetTrigger(win);
    EXPECT_TRUE(animator->GetBool(run));
    EXPECT_EQ(animator->GetInteger(attack), 2);
    EXPECT_TRUE(animator->GetTrigger(win));
    EXPECT_EQ(animator->GetInteger(run), 0); // a bool read as an integer: not that kind
    EXPECT_NEAR(animator->SecondsSinceSet(run), 3.0 / 60.0, 1e-9);
    EXPECT_NEAR(animator->SecondsSinceSet(win), 0.0, 1e-9);
    // A parameter that was never set has a negative age, which no real set can give.
    EXPECT_LT(animator->SecondsSinceSet(Animator::StringToHash("Dance")), 0.0);

    ASSERT_EQ(animator->EventCount(), 3u);
    EXPECT_EQ(animator->Event(0).id, run);
    EXPECT_EQ(animator->Event(0).value, 1);
    EXPECT_EQ(animator->Event(1).kind, AnimatorEvent::Kind::Integer);
    EXPECT_EQ(animator->Event(2).kind, AnimatorEvent::Kind::Trigger);
    EXPECT_EQ(animator->Event(2).frame, 3);
    EXPECT_THROW(animator->Event(3), std::out_of_range);

    // Consuming reports the trigger and clears it, so the second call finds nothing.
    EXPECT_TRUE(animator->ConsumeTrigger(win));
    EXPECT_FALSE(animator->ConsumeTrigger(win));
    EXPECT_FALSE(animator->GetTrigger(win));
}

TEST_F(AnimatorFixture, EventRecordIsBoundedAndAllocatesNothingOnceParametersExist) {
    // Both parameters are created before the counting starts, since a first set may allocate.
    animator->SetBool(run, false);
    animator->SetInteger(attack, 0);
    AllocationCounter::Scope scope;
    for (int i = 0; i < 200; ++i) {
        animator->SetBool(run, i % 2 == 0);
        animator->SetInteger(attack, i);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(animator->EventCount(), Animator::kEventCapacity);
    // Two sets before the loop and two in each of 200 passes make 402; the total goes on counting
    // after old events are dropped.
    EXPECT_EQ(animator->TotalEventCount(), 402u);
    // Oldest first: the last recorded set is the integer 199.
    EXPECT_EQ(animator->Event(Animator::kEventCapacity - 1).value, 199);
    // Each pass records a bool and then an integer, so integers sit at the odd places. From 168 at
    // place 1 to 199 at the last place there are 32 of them, so this value holds for a capacity of
    // 64 and changes with it.
    EXPECT_EQ(animator->Event(1).value, 168);
}

} // namespace
