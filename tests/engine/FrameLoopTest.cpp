#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 60.0;

// Records its callbacks into a shared journal.
class Probe final : public Component {
    SPOTFIGHT_COMPONENT(Probe)
public:
    Probe() { EnableUpdate(); }
    std::vector<std::string>* journal = nullptr;
    bool destroySelfInUpdate = false;
    int updates = 0;

    void Start() override { Note("start"); }
    void Update() override {
        ++updates;
        Note("update");
        if (destroySelfInUpdate) {
            Object::Destroy(&GetGameObject());
            // Still safe to touch ourselves: the memory lives until the end of the frame.
            Note(IsAlive() ? "alive" : "gone");
        }
    }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) {
        if (journal)
            journal->push_back(what);
    }
};

TEST(FrameLoop, TimerRunsOnTheFrameItsTimeIsReachedAndNotBefore) {
    Runtime rt;
    long firedOn = -1;
    auto timer = Observable::Timer(0.5, [&] { firedOn = Time::FrameCount(); });
    rt.StepFrames(29, kFrame);
    EXPECT_EQ(firedOn, -1);
    rt.Step(kFrame);
    EXPECT_EQ(firedOn, 30);
}

TEST(FrameLoop, TimeScaleZeroStopsTimersAndTweensButNotRealTime) {
    Runtime rt;
    GameObject* mover = rt.scene.CreateGameObject("mover");
    Tweens::MoveTo(mover->GetTransform(), {10, 0, 0}, 1.0f);
    bool fired = false;
    auto timer = Observable::Timer(0.25, [&] { fired = true; });
    rt.StepFrames(6, kFrame); // 0.1 s
    const glm::vec3 held = mover->GetTransform().Position();
    EXPECT_NEAR(held.x, 1.0f, 1e-4f);

    Time::SetTimeScale(0.0f);
    rt.StepFrames(120, kFrame);
    EXPECT_FALSE(fired);
    EXPECT_EQ(mover->GetTransform().Position(), held);
    EXPECT_NEAR(Time::GameTime(), 0.1, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartupPrecise(), 2.1, 1e-9);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);

    Time::SetTimeScale(1.0f);
    rt.StepFrames(9, kFrame); // game time 0.25
    EXPECT_TRUE(fired);
    EXPECT_NEAR(mover->GetTransform().Position().x, 2.5f, 1e-4f);
}

TEST(FrameLoop, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    std::vector<std::string> journal; // outlives the runtime, which destroys the probe
    Runtime rt;
    auto* probe = rt.scene.CreateGameObject("probe")->AddComponent<Probe>();
    probe->journal = &journal;
    EXPECT_TRUE(journal.empty()); // nothing runs before the first frame
    rt.StepFrames(2, kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "update"}));
}

TEST(FrameLoop, InactiveComponentStartsWhenItsObjectIsSwitchedOn) {
    std::vector<std::string> journal; // outlives the runtime, which destroys the probe
    Runtime rt;
    GameObject* object = rt.scene.CreateGameObject("probe");
    object->SetActive(false);
    object->AddComponent<Probe>()->journal = &journal;
    rt.StepFrames(3, kFrame);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    rt.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update"}));
}

// Names itself in a shared journal when it starts, with the frame it starts on, and may switch an
// object on from its Start.
class StartNote final : public Component {
    SPOTFIGHT_COMPONENT(StartNote)
public:
    std::vector<std::string>* journal = nullptr;
    GameObject* switchOn = nullptr;
    void Start() override {
        journal->push_back(GetGameObject().Name() + "@" + std::to_string(Time::FrameCount()));
        if (switchOn)
            switchOn->SetActive(true);
    }
};

// Components waiting for their objects start in the order they were queued, as if every waiting
// component were looked at in queue order each frame: one switched on by a Start starts in the same
// frame when it was queued after that Start's component, else in the next; moving an object from
// under an inactive parent counts as switching it on.
TEST(FrameLoop, WaitingComponentsStartInQueueOrderOnceTheirObjectsAreActive) {
    std::vector<std::string> journal;
    Runtime rt;
    auto note = [&](GameObject* object) {
        auto* added = object->AddComponent<StartNote>();
        added->journal = &journal;
        return added;
    };
    auto object = [&](const char* name, Transform* parent, bool active) {
        GameObject* created = rt.scene.CreateGameObject(name, parent);
        created->SetActive(active);
        return created;
    };
    GameObject* hidden = object("hidden", nullptr, false);
    GameObject* before = object("before", nullptr, false);
    GameObject* switcher = object("switcher", nullptr, false);
    GameObject* after = object("after", nullptr, false);
    GameObject* moved = object("moved", &hidden->GetTransform(), true);
    note(before);
    note(switcher)->switchOn = after;
    note(after);
    note(moved);
    note(object("plain", nullptr, true));
    rt.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"plain@1"}));

    switcher->SetActive(true);
    note(after)->switchOn = before; // queued last; switches on the one queued first
    rt.StepFrames(2, kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"plain@1", "switcher@2", "after@2", "after@2", "before@3"}));

    moved->GetTransform().SetParent(nullptr);
    rt.Step(kFrame);
    EXPECT_EQ(journal.back(), "moved@4");
}

TEST(FrameLoop, DestroyingItselfDuringUpdateIsSafe) {
    std::vector<std::string> journal; // outlives the runtime, which destroys the probe
    Runtime rt;
    GameObject* object = rt.scene.CreateGameObject("probe");
    Ref<GameObject> handle(object);
    auto* probe = object->AddComponent<Probe>();
    probe->journal = &journal;
    probe->destroySelfInUpdate = true;
    rt.StepFrames(3, kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "destroyed", "gone"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(rt.scene.LiveObjectCount(), 0u);
}

TEST(FrameLoop, BoundSubscriptionsEndWhenTheObjectIsDestroyed) {
    Runtime rt;
    GameObject* object = rt.scene.CreateGameObject("owner");
    int ticks = 0;
    bool timerFired = false;
    AddTo(Observable::EveryUpdate([&] { ++ticks; }), *object);
    AddTo(Observable::Timer(0.1, [&] { timerFired = true; }), *object);
    rt.StepFrames(3, kFrame);
    EXPECT_EQ(ticks, 3);
    Object::Destroy(object);
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timerFired);
}

TEST(FrameLoop, RoutineRunsAtOnceAndResumesInTheNextFrame) {
    Runtime rt;
    GameObject* object = rt.scene.CreateGameObject("owner");
    auto* probe = object->AddComponent<Probe>();
    std::vector<long> steps;
    probe->StartRoutine([&] {
        steps.push_back(Time::FrameCount());
        return steps.size() < 3;
    });
    EXPECT_EQ(steps, (std::vector<long>{0}));
    rt.Step(kFrame);
    rt.Step(kFrame);
    rt.Step(kFrame);
    EXPECT_EQ(steps, (std::vector<long>{0, 1, 2}));

    // A routine of a destroyed component is not resumed.
    int resumed = 0;
    probe->StartRoutine([&] { return ++resumed < 100; });
    Object::Destroy(object);
    rt.StepFrames(3, kFrame);
    EXPECT_EQ(resumed, 1);
}

} // namespace

namespace {

// Reads the time through the static facade, as code without a runtime of its own does.
class FrameReader final : public Engine::Component {
    SPOTFIGHT_COMPONENT(FrameReader)
public:
    FrameReader() { EnableUpdate(); }
    void Update() override { frames.push_back(Engine::Time::FrameCount()); }
    std::vector<long> frames;
};

} // namespace

TEST(FrameLoop, TwoRuntimesLiveTogetherAndEachStepReachesOnlyItsOwn) {
    Runtime first;
    EXPECT_EQ(&Runtime::Current(), &first) << "the only one alive";
    Runtime second;
    EXPECT_THROW(Runtime::Current(), std::logic_error) << "two alive and none entered";
    auto* a = first.scene.CreateGameObject("A")->AddComponent<FrameReader>();
    auto* b = second.scene.CreateGameObject("B")->AddComponent<FrameReader>();
    EXPECT_EQ(&a->GetRuntime(), &first);
    EXPECT_EQ(&b->GetRuntime(), &second);
    {
        const Runtime::Scope outer(second);
        {
            const Runtime::Scope inner(first);
            EXPECT_EQ(&Runtime::Current(), &first);
        }
        EXPECT_EQ(&Runtime::Current(), &second) << "scopes nest";
    }
    first.StepFrames(3, kFrame);
    second.Step(kFrame);
    first.Step(kFrame);
    EXPECT_EQ(a->frames, (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(b->frames, (std::vector<long>{1}));
    EXPECT_FALSE(Runtime::Exists()) << "a step leaves no runtime entered";
}
