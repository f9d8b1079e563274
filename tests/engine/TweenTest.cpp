#include "support/AllocationCounter.h"

#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/EulerAngles.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// Sixty frames make a second, so 30 frames are exactly the 0.5 s that several tests rely on.
constexpr double kFrame = 1.0 / 60.0;

TEST(Easing, OutFlashAtDefaultSettingsPeaksNear059AndEndsNear051) {
    const float d = 5.0f;
    const float peakAt = d / Easing::kDefaultAmplitude; // ≈ 0.5877 d
    EXPECT_NEAR(peakAt / d, 0.59f, 0.005f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, peakAt, d), 1.0f, 1e-5f);
    // At the end about 0.70 of the second, falling flash has passed. Out-quad of the remaining
    // 0.30 is 0.30 * 1.70, or about 0.51.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, d, d), 0.5079f, 1e-3f);
    // The peak is the maximum: the curve rises to it and falls after it.
    float previous = 0.0f;
    // Samples from just after 0 up to the peak itself; each value must be no lower than the one
    // before.
    for (int i = 1; i <= 100; ++i) {
        const float t = peakAt * static_cast<float>(i) / 100.0f;
        const float v = Easing::Evaluate(Ease::OutFlash, t, d);
        EXPECT_GE(v, previous);
        previous = v;
    }
    EXPECT_LT(Easing::Evaluate(Ease::OutFlash, peakAt + 0.5f, d), 1.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::OutFlash, 0.0f, d), 0.0f);
}

TEST(Easing, CurvesAtTheirEdgesAndWithPeriod) {
    struct Case {
        Ease ease;
        float t, d, amplitude, period, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 1.0f, 0, 0, 0.25f},
        {Ease::Linear, 2.0f, 1.0f, 0, 0, 1.0f},          // past the end: clamped
        {Ease::Linear, 0.5f, 0.0f, 0, 0, 1.0f},          // no duration: at the end
        {Ease::OutFlash, 0.5f, 1.0f, 1.0f, 0.0f, 0.75f}, // one flash: plain out-quad
        {Ease::OutFlash, 1.0f, 1.0f, 2.0f, 0.0f, 0.0f},  // two flashes: back at 0
        {Ease::OutFlash, 0.5f, 1.0f, 2.0f, 0.0f, 1.0f},  // ... after the peak at half time
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, c.d, c.amplitude, c.period), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t << " d " << c.d;
    // A positive period weighs the flashes down, a negative one up.
    const float plain = Easing::Evaluate(Ease::OutFlash, 0.3f, 1.0f, 3.0f, 0.0f);
    // The small allowance lets an equal value pass too.
    EXPECT_LT(Easing::Evaluate(Ease::OutFlash, 0.3f, 1.0f, 3.0f, 1.0f), plain + 1e-6f);
    EXPECT_LE(Easing::Evaluate(Ease::OutFlash, 0.3f, 1.0f, 3.0f, -1.0f), 1.0f);
}

TEST(EulerAngles, ZxyOrderAndRoundTrip) {
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it to -Y.
    const glm::vec3 yawed = FromEulerDegrees({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    const glm::vec3 pitched = FromEulerDegrees({90, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(pitched.y, -1.0f, 1e-5f);
    // At a pitch of 90 degrees, as in the last sample, yaw and roll turn about the same axis and
    // many angle triples mean one rotation. That is why the loop compares rotations and not
    // angles.
    const glm::vec3 samples[] = {{10, 20, 30}, {-45, 170, -90}, {0, -135, 0}, {89, 10, 5}, {90, 30, 0}};
    for (const glm::vec3& angles : samples) {
        const glm::quat q = FromEulerDegrees(angles);
        const glm::quat back = FromEulerDegrees(EulerDegrees(q));
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good
        // as 1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f)
            << angles.x << " " << angles.y << " " << angles.z;
    }
    // Away from a pitch of 90 degrees the very same angles are expected back.
    const glm::vec3 read = EulerDegrees(FromEulerDegrees({10, 20, 30}));
    EXPECT_NEAR(read.x, 10.0f, 1e-3f);
    EXPECT_NEAR(read.y, 20.0f, 1e-3f);
    EXPECT_NEAR(read.z, 30.0f, 1e-3f);
}

// The members depend on their order: object needs rt, and transform refers into object. Once a
// test destroys object, neither may be used again.
struct TweenFixture : ::testing::Test {
    Runtime rt;
    GameObject* object = rt.scene.CreateGameObject("object");
    Transform& transform = object->GetTransform();
};

TEST_F(TweenFixture, MoveCompletesOnTheFrameItsDurationIsReachedAndIsDropped) {
    auto tween = Tweens::MoveTo(transform, {6, 0, 0}, 0.5f);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(rt.tweens.ActiveCount(), 1u);
    // One frame short of the end: 29 of 30 frames puts x at 5.8.
    rt.StepFrames(29, kFrame);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_NEAR(transform.Position().x, 6.0f * 29.0f / 30.0f, 1e-4f);
    rt.Step(kFrame);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(tween->IsComplete());
    // Compared exactly: the last frame must land on the target itself, without rounding left over.
    EXPECT_EQ(transform.Position(), glm::vec3(6, 0, 0));
    EXPECT_EQ(rt.tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheTweenFirstAdvances) {
    auto tween = Tweens::LocalMoveTo(transform, {10, 0, 0}, 1.0f);
    transform.SetLocalPosition({5, 0, 0}); // moved after creation, before the first frame
    rt.StepFrames(30, kFrame);
    // Half way from 5 to 10 is 7.5. A start value read at creation would give 5.
    EXPECT_NEAR(transform.LocalPosition().x, 7.5f, 1e-4f);
}

TEST_F(TweenFixture, WorldAndLocalMovesUnderAMovedParent) {
    GameObject* parent = rt.scene.CreateGameObject("parent");
    parent->GetTransform().SetPosition({100, 0, 0});
    transform.SetParent(&parent->GetTransform(), false);
    // The target is a world position, so the parent's 100 must not be added to it.
    Tweens::MoveTo(transform, {0, 0, 10}, 0.1f);
    GameObject* other = rt.scene.CreateGameObject("other", &parent->GetTransform());
    // The same target as a local position ends at x = 100, because the parent's offset applies.
    Tweens::LocalMoveTo(other->GetTransform(), {0, 0, 10}, 0.1f);
    rt.StepFrames(6, kFrame);
    EXPECT_NEAR(glm::distance(transform.Position(), glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(other->GetTransform().Position(), glm::vec3(100, 0, 10)), 0.0f, 1e-4f);
}

// Local moves leave the world placements below them stale: one read between frames, by a tween that
// moves in world space, or in a callback sees every move made before it.
TEST_F(TweenFixture, WorldPlacementsSeeTheLocalMovesMadeBeforeThemInTheFrame) {
    Transform& board = rt.scene.CreateGameObject("board")->GetTransform();
    transform.SetParent(&board, false);
    Tweens::LocalMoveTo(board, {60, 0, 0}, 1.0f); // one unit a frame
    for (int frame = 1; frame <= 10; ++frame) {
        rt.Step(kFrame);
        ASSERT_NEAR(transform.Position().x, static_cast<float>(frame), 1e-3f) << "frame " << frame;
    }
    glm::vec3 atEnd{-1.0f};
    Tweens::MoveTo(transform, {0, 0, 10}, 0.1f)->OnComplete([&] { atEnd = transform.Position(); });
    for (int frame = 11; frame <= 16; ++frame) {
        rt.Step(kFrame);
        (void)transform.Position(); // as drawing reads it between frames
    }
    EXPECT_NEAR(board.LocalPosition().x, 16.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(atEnd, glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(transform.Position(), glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
}

// Position tweens keep a moved leaf's world placement current in place; it must be the very matrix
// a placement worked out afresh gives, under a parent that is turned, scaled and moved.
TEST_F(TweenFixture, LocalMovesKeepWorldPlacementsExactlyAsWorkedOutAfresh) {
    Transform& board = rt.scene.CreateGameObject("board")->GetTransform();
    board.SetLocalPosition({1.5f, -2.0f, 3.25f});
    board.SetLocalRotation(FromEulerDegrees({10, 37, -5}));
    board.SetLocalScale({2.0f, 0.5f, 1.5f});
    transform.SetParent(&board, false);
    Transform& twin = rt.scene.CreateGameObject("twin", &board)->GetTransform();
    Tweens::LocalMoveTo(transform, {7.1f, -3.3f, 5.7f}, 1.0f, Ease::OutFlash);
    for (int frame = 1; frame <= 12; ++frame) {
        rt.Step(kFrame);
        twin.SetLocalPosition(transform.LocalPosition());
        ASSERT_TRUE(transform.LocalToWorldMatrix() == twin.LocalToWorldMatrix()) << "frame " << frame;
        if (frame == 6)
            board.SetLocalPosition({0.0f, 1.0f, 0.0f}); // the parent moves: the next move marks instead
    }
}

struct CountingWatcher final : MoveWatcher {
    int told = 0;
    void OnMoved() override { ++told; }
};

// A moving transform that gains a child or a watcher stops keeping its placement in place: each move
// reaches the child's placement and tells the watcher, until the child leaves and the watcher stops.
TEST_F(TweenFixture, LocalMovesReachChildrenAndWatchersWhileThereAreAny) {
    Transform& board = rt.scene.CreateGameObject("board")->GetTransform();
    board.SetLocalPosition({1.5f, -2.0f, 3.25f});
    board.SetLocalScale({2.0f, 0.5f, 1.5f});
    transform.SetParent(&board, false);
    Transform& child = rt.scene.CreateGameObject("child")->GetTransform();
    child.SetLocalPosition({0.5f, 0.25f, -1.0f});
    CountingWatcher watcher;
    Tweens::LocalMoveTo(transform, {7.1f, -3.3f, 5.7f}, 1.0f);
    const auto childWorldAfresh = [&] {
        return board.LocalToWorldMatrix() * transform.LocalMatrix() * child.LocalMatrix();
    };
    for (int frame = 1; frame <= 12; ++frame) {
        if (frame == 3)
            child.SetParent(&transform, false);
        if (frame == 5)
            transform.Watch(watcher);
        if (frame == 8)
            child.SetParent(nullptr, false);
        if (frame == 10)
            transform.Unwatch(watcher);
        (void)transform.LocalToWorldMatrix();
        (void)child.LocalToWorldMatrix();
        const int toldBefore = watcher.told;
        rt.Step(kFrame);
        EXPECT_EQ(watcher.told - toldBefore, frame >= 5 && frame < 10 ? 1 : 0) << "frame " << frame;
        if (frame >= 3 && frame < 8)
            EXPECT_EQ(child.LocalToWorldMatrix(), childWorldAfresh()) << "frame " << frame;
        else
            EXPECT_EQ(child.LocalToWorldMatrix(), child.LocalMatrix()) << "frame " << frame;
    }
}

// Tweens of local positions and scales play in lanes of their own; a kill, a destroyed object or a
// sequence taking a tween still stop it before its next write, also from a callback of the same pass.
TEST_F(TweenFixture, LaneTweensStopOnKillDestroyOrSequenceEvenMidPass) {
    Transform& killed = rt.scene.CreateGameObject("killed")->GetTransform();
    GameObject* doomed = rt.scene.CreateGameObject("doomed");
    Transform& taken = rt.scene.CreateGameObject("taken")->GetTransform();
    auto first = Tweens::LocalMoveTo(transform, {1, 0, 0}, static_cast<float>(kFrame));
    auto second = Tweens::LocalMoveTo(killed, {10, 0, 0}, 1.0f);
    auto third = Tweens::ScaleTo(doomed->GetTransform(), {2, 2, 2}, 1.0f);
    auto fourth = Tweens::LocalMoveTo(taken, {0, 5, 0}, 1.0f);
    std::shared_ptr<TweenSequence> taker;
    first->OnComplete([&] {
        second->Kill();
        Object::Destroy(doomed);
        taker = Tweens::Sequence(); // takes the fourth, which has not begun
        taker->AppendInterval(10.0);
        taker->Append(fourth);
    });
    rt.Step(kFrame);
    EXPECT_TRUE(first->IsComplete());
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(second->IsKilled());
    EXPECT_EQ(killed.LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(third->IsPlaying());
    EXPECT_TRUE(fourth->IsPlaying());
    EXPECT_EQ(taken.LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(rt.tweens.ActiveCount(), 1u); // the taker
    rt.StepFrames(30, kFrame);
    EXPECT_EQ(killed.LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(taken.LocalPosition(), glm::vec3(0, 0, 0)); // the taker is still waiting
    rt.tweens.KillAll();
    EXPECT_EQ(rt.tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RotateTakesTheShortestWayAndScaleReachesItsTarget) {
    transform.SetRotation(FromEulerDegrees({0, 170, 0}));
    // -170 is 20 degrees away across 180, not 340 degrees back through 0.
    Tweens::RotateToEuler(transform, {0, -170, 0}, 1.0f);
    Tweens::ScaleTo(transform, {3, 3, 3}, 1.0f);
    rt.StepFrames(30, kFrame);
    const float yaw = EulerDegrees(transform.Rotation()).y;
    // Ten degrees on from 170 is 180, which may read as 180 or -180, so only the size is compared.
    EXPECT_NEAR(std::abs(yaw), 180.0f, 0.05f);
    EXPECT_NEAR(transform.LocalScale().x, 2.0f, 1e-4f);
    rt.StepFrames(30, kFrame);
    EXPECT_NEAR(EulerDegrees(transform.Rotation()).y, -170.0f, 1e-3f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(3, 3, 3));
}

TEST_F(TweenFixture, OutFlashMoveEndsHalfWayAtItsDuration) {
    Tweens::MoveTo(transform, {10, 0, 0}, 1.0f, Ease::OutFlash);
    rt.StepFrames(60, kFrame);
    // The curve ends at 0.5079, and 10 times that is 5.079. The tween is finished and dropped even
    // though it stops short of its target.
    EXPECT_NEAR(transform.Position().x, 5.079f, 0.01f);
    EXPECT_EQ(rt.tweens.ActiveCount(), 0u);
}

// The fighter's move: turn 0-0.2 s, run to 1.2 s, wait 1.2 s, step 0.2 s, with callbacks between.
TEST_F(TweenFixture, SequenceKeepsAnExactTimeline) {
    std::vector<std::pair<std::string, long>> marks;
    // Makes a callback that notes its name and the frame it ran in, so the test can check order
    // and timing together.
    auto mark = [&](const char* what) {
        return [&marks, what] { marks.emplace_back(what, Time::FrameCount()); };
    };
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::RotateToEuler(transform, {0, 90, 0}, 0.2f));
    seq->AppendCallback(mark("run"));
    seq->Append(Tweens::MoveTo(transform, {0, 0, 9}, 1.0f));
    seq->AppendCallback(mark("arrived"));
    seq->AppendInterval(1.2f);
    seq->AppendCallback(mark("step"));
    seq->Append(Tweens::MoveTo(transform, {0, 0, 10}, 0.2f));
    seq->AppendCallback(mark("done"));
    // 0.2 + 1.0 + 1.2 + 0.2; the callbacks take no time.
    EXPECT_NEAR(seq->Duration(), 2.6, 1e-6);
    EXPECT_EQ(rt.tweens.ActiveCount(), 1u); // the appended tweens play inside the sequence only

    rt.StepFrames(66, kFrame); // 1.1 s: half way through the run
    // The turn takes the first 0.2 s, which leaves 0.9 s of the 1 s run: 0.9 * 9 = 8.1.
    EXPECT_NEAR(transform.Position().z, 8.1f, 1e-3f);
    rt.StepFrames(200, kFrame);
    // The steps end at 0.2, 1.2, 2.4 and 2.6 s, and sixty frames a second make that 12, 72, 144
    // and 156. An error adding up from step to step would shift the later frames.
    const std::vector<std::pair<std::string, long>> expected{
        {"run", 12}, {"arrived", 72}, {"step", 144}, {"done", 156}};
    EXPECT_EQ(marks, expected);
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_EQ(transform.Position(), glm::vec3(0, 0, 10));
}

TEST_F(TweenFixture, LeftoverTimeOfAStepCarriesIntoTheNext) {
    auto seq = Tweens::Sequence();
    seq->AppendInterval(0.25);
    seq->Append(Tweens::LocalMoveTo(transform, {1, 0, 0}, 1.0f));
    // A single long frame has to cross the step boundary. Dropping the remainder would leave x at
    // 0.
    rt.Step(0.5); // 0.25 of wait, then 0.25 of the move in the same frame
    EXPECT_NEAR(transform.LocalPosition().x, 0.25f, 1e-5f);
}

TEST_F(TweenFixture, KilledSequenceRunsNoFurtherStepsOrCallbacks) {
    int calls = 0;
    auto seq = Tweens::Sequence();
    seq->AppendCallback([&] { ++calls; });
    seq->AppendInterval(0.5);
    seq->AppendCallback([&] { ++calls; });
    seq->Append(Tweens::MoveTo(transform, {10, 0, 0}, 1.0f));
    // Ten frames are about 0.17 s: the first callback has run and the wait of 0.5 s is still on.
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(calls, 1);
    seq->Kill();
    EXPECT_FALSE(seq->IsPlaying());
    rt.StepFrames(200, kFrame);
    EXPECT_EQ(calls, 1);
    // The kill came before the move was reached, so the object never left its place.
    EXPECT_EQ(transform.Position(), glm::vec3(0));
    EXPECT_EQ(rt.tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, SequenceCanKillItselfFromItsOwnCallback) {
    int after = 0;
    // The callback is stored in the sequence, so capturing a shared pointer there would make the
    // sequence own itself and never be freed.
    std::weak_ptr<TweenSequence> weak;
    auto seq = Tweens::Sequence();
    weak = seq;
    seq->AppendCallback([&] { weak.lock()->Kill(); });
    seq->AppendCallback([&] { ++after; });
    rt.StepFrames(3, kFrame);
    // Both callbacks are due in the same frame, so the kill must take effect between them and not
    // at the next frame.
    EXPECT_EQ(after, 0);
}

TEST_F(TweenFixture, DestroyedTargetStopsTweenAndSequenceForGood) {
    int calls = 0;
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::MoveTo(transform, {10, 0, 0}, 0.5f));
    seq->AppendInterval(0.5);
    seq->AppendCallback([&] { ++calls; });
    auto alone = Tweens::ScaleTo(transform, {2, 2, 2}, 1.0f);
    // 40 frames are 0.67 s: the move ended at 0.5 s and the wait lasts until 1.0 s. The scale
    // tween is still running.
    rt.StepFrames(40, kFrame); // inside the wait
    Object::Destroy(object);
    // Two more seconds, well past the moment when the callback and the scale tween would have
    // ended.
    rt.StepFrames(120, kFrame); // the object is freed; nothing may touch it (ASan watches)
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_FALSE(alone->IsPlaying());
    EXPECT_EQ(rt.tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, DestroyingTheTargetInsideATweenCallbackIsSafe) {
    GameObject* other = rt.scene.CreateGameObject("other");
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::MoveTo(transform, {1, 0, 0}, 0.1f));
    // The sequence loses the target of its finished step while it is running its own callback, and
    // a step for another object still follows.
    seq->AppendCallback([&] { Object::Destroy(object); });
    seq->Append(Tweens::MoveTo(other->GetTransform(), {1, 0, 0}, 0.1f));
    auto finisher = Tweens::MoveTo(other->GetTransform(), {5, 0, 0}, 0.3f);
    // Here the tween's own target is destroyed from its completion callback, at 0.3 s. The
    // sequence would be through by 0.2 s, and 30 frames cover both.
    finisher->OnComplete([&] { Object::Destroy(other); });
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_TRUE(finisher->IsComplete());
    // These two objects were the only ones in the scene.
    EXPECT_EQ(rt.scene.LiveObjectCount(), 0u);
}

TEST_F(TweenFixture, TweensMadeInsideACallbackStartInTheNextFrame) {
    std::shared_ptr<TransformTween> inner;
    auto seq = Tweens::Sequence();
    seq->AppendCallback([&] { inner = Tweens::LocalMoveTo(transform, {1, 0, 0}, 0.5f); });
    rt.Step(kFrame); // the callback runs; the new tween has not advanced
    ASSERT_TRUE(inner);
    EXPECT_EQ(transform.LocalPosition().x, 0.0f);
    // Exactly the 0.5 s the new tween needs, so it has to advance from the very next frame on.
    rt.StepFrames(30, kFrame);
    EXPECT_TRUE(inner->IsComplete());
}

TEST_F(TweenFixture, AppendRefusesATweenThatAlreadyPlayed) {
    LogCapture log;
    auto tween = Tweens::MoveTo(transform, {1, 0, 0}, 1.0f);
    // One frame is enough to make the tween count as already played.
    rt.Step(kFrame);
    auto seq = Tweens::Sequence();
    seq->Append(tween);
    seq->Append(nullptr);
    EXPECT_EQ(seq->StepCount(), 0u);
    // One line for the played tween and one for the null; neither becomes a step.
    EXPECT_EQ(log.Lines().size(), 2u);
    rt.StepFrames(60, kFrame);
    EXPECT_TRUE(tween->IsComplete()); // it kept playing on its own
}

TEST_F(TweenFixture, EmptySequenceCompletesInItsFirstFrame) {
    auto seq = Tweens::Sequence();
    // It counts as playing until a frame has looked at it, even with nothing to run.
    EXPECT_TRUE(seq->IsPlaying());
    rt.Step(kFrame);
    EXPECT_FALSE(seq->IsPlaying());
    seq->Kill(); // harmless
}

TEST_F(TweenFixture, SteadyFramesWithRunningTweensAllocateNothing) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = rt.scene.CreateGameObject("o");
        Tweens::MoveTo(o->GetTransform(), {1, 2, 3}, 10.0f, i % 2 ? Ease::OutFlash : Ease::Linear);
        Tweens::RotateToEuler(o->GetTransform(), {0, 90, 0}, 10.0f);
        auto seq = Tweens::Sequence();
        seq->AppendInterval(5.0);
        seq->AppendCallback([] {});
        seq->Append(Tweens::ScaleTo(o->GetTransform(), {2, 2, 2}, 5.0f));
        GameObject* child = rt.scene.CreateGameObject("child", &o->GetTransform());
        Tweens::LocalMoveTo(child->GetTransform(), {0, 1, 0}, 10.0f);
        Tweens::ScaleTo(child->GetTransform(), {3, 3, 3}, 10.0f);
    }
    rt.StepFrames(2, kFrame);
    AllocationCounter::Scope scope;
    rt.StepFrames(120, kFrame);
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
