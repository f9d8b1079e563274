// The framework's small helpers: delayed calls, cached dictionaries, emptiness tests and the
// scene-component base that keeps operations alive and scrubs its members on destruction.
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/ObservableDictionary.h"
#include "framework/BaseBehaviour.h"
#include "framework/async/Task.h"
#include "framework/editor/MyCollections.h"
#include "framework/reactive/ReactiveExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Vessik::Reactive::ReactiveExtensions;
// One frame in seconds at 60 frames a second; the component tests close with a single step of this
// length.
constexpr double kFrame = 1.0 / 60.0;

// The action runs inside the call itself: no frame is stepped before the counter is read, yet both
// passes have counted. A negative delay is treated like zero, and a null handle means there is
// nothing left to cancel.
TEST(DelayedCall, ZeroDelayCallsAtOnceAndGivesNoHandle) {
    Engine::Runtime rt;
    int calls = 0;
    for (float delay : {0.0f, -1.0f}) {
        const auto handle = ReactiveExtensions::DelayedCall([&] { ++calls; }, delay);
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_EQ(calls, 2);
    // A null action with no delay is accepted and gives the same null handle.
    EXPECT_EQ(ReactiveExtensions::DelayedCall(nullptr, 0.0f), nullptr);
}

TEST(DelayedCall, RunsOnTheFrameItsDelayIsReachedUnlessCancelled) {
    Engine::Runtime rt;
    int kept = 0;
    int cancelled = 0;
    auto keptHandle = ReactiveExtensions::DelayedCall([&] { ++kept; }, 0.5f);
    auto cancelledHandle = ReactiveExtensions::DelayedCall([&] { ++cancelled; }, 0.5f);
    rt.StepFrames(12); // 0.2 s
    cancelledHandle->Dispose();
    // 12 + 17 = 29 frames, about 0.483 s, is still short of the 0.5 s delay; the single step after
    // it makes the 30th frame, on which the call is due.
    rt.StepFrames(17);
    EXPECT_EQ(kept, 0);
    rt.StepFrames(1); // 0.5 s
    EXPECT_EQ(kept, 1);
    // Another second passes to show that the call happens once and does not repeat, and that the
    // disposed handle's action stays silent past its due time.
    rt.StepFrames(60);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(MyCollections, IsNullOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int> one{1};
    // A bare nullptr gives the compiler no collection type to deduce, so it is spelled out here;
    // the two calls below deduce it from the pointer.
    EXPECT_TRUE(VessikTools::EditorTools::MyCollections::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_TRUE(VessikTools::EditorTools::MyCollections::IsNullOrEmpty(&empty));
    EXPECT_FALSE(VessikTools::EditorTools::MyCollections::IsNullOrEmpty(&one));
}

TEST(CachedDictionary, FollowsAdditionsAndRemovalsUntilItsHandlesAreDisposed) {
    Engine::ObservableDictionary<std::string, int> source;
    source.Add("a", 1);
    // The cache starts with the entries already in the source, then follows it through two
    // separate subscriptions, one for additions and one for removals. Both handles are needed to
    // detach it.
    auto [cache, added, removed] = ReactiveExtensions::CreateCachedDictionary(source.ReadOnly());
    EXPECT_EQ(*cache, (std::map<std::string, int>{{"a", 1}}));
    source.Add("b", 2);
    source.Remove("a");
    EXPECT_EQ(*cache, (std::map<std::string, int>{{"b", 2}}));

    // A key the cache already holds fails, as a plain insertion would.
    cache->emplace("c", 0);
    // The exception rises from the cache's own handler through the source's Add to the caller. The
    // cache keeps its 0 for "c" and does not take the 3, as the last check shows.
    EXPECT_THROW(source.Add("c", 3), std::invalid_argument);

    // From here the cache is a plain map: "d" is not added and "b" is not removed, although the
    // source changes.
    added->Dispose();
    removed->Dispose();
    source.Add("d", 4);
    source.Remove("b");
    EXPECT_EQ(*cache, (std::map<std::string, int>{{"b", 2}, {"c", 0}}));
}

class Keeper final : public Vessik::BaseBehaviour {
    SPOTFIGHT_COMPONENT(Keeper)
public:
    // Held by shared pointer so that a test can keep a second owner and see whether the container
    // was emptied or merely let go.
    std::shared_ptr<std::vector<int>> shared;
    std::shared_ptr<std::map<std::string, int>> table;
    Engine::Ref<Engine::GameObject> target;
    std::string label = "kept";
    int count = 7;
    bool created = false;

    // Only the plain fields are listed here; the two shared containers are handled in
    // ScrubMembers, so a new member has to be added to the one that fits its type.
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("label", label);
        v.Field("count", count);
    }

    using Vessik::BaseBehaviour::KeepOperation;
    using Vessik::BaseBehaviour::KeptOperationCount;

protected:
    void OnCreated() override { created = true; }
    // For each container registered here, destruction empties the contents first and then resets
    // the pointer, so other owners are left with an empty container.
    void ScrubMembers(Vessik::MemberScrubber& s) override {
        s.List(shared);
        s.Dictionary(table);
    }
};

TEST(BaseBehaviour, DestructionScrubsMembersInPlaceAndKeepsNumbers) {
    Engine::Runtime rt;
    auto sharedList = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    auto sharedTable = std::make_shared<std::map<std::string, int>>(std::map<std::string, int>{{"x", 1}});
    Engine::GameObject* other = rt.scene.CreateGameObject("Other");
    Engine::GameObject* object = rt.scene.CreateGameObject("Keeper");
    auto* keeper = object->AddComponent<Keeper>();
    EXPECT_TRUE(keeper->created);
    keeper->shared = sharedList;
    keeper->table = sharedTable;
    keeper->target = other;

    // Scrubbing is finished when Destroy returns, since no frame is stepped before the checks.
    // They read the component through its raw pointer and therefore all come before the closing
    // step.
    Engine::Object::Destroy(object);
    EXPECT_TRUE(sharedList->empty()); // the other holder sees the list emptied
    EXPECT_TRUE(sharedTable->empty());
    EXPECT_EQ(keeper->shared, nullptr);
    // The reference is cleared even though the object it pointed to was not destroyed.
    EXPECT_FALSE(keeper->target.IsAlive());
    EXPECT_TRUE(keeper->label.empty());
    EXPECT_EQ(keeper->count, 7);
    rt.Step(kFrame);
}

TEST(BaseBehaviour, KeepsPendingOperationsUntilTheyCompleteOrItIsDestroyed) {
    Engine::Runtime rt;
    Engine::LogCapture log;
    Engine::GameObject* object = rt.scene.CreateGameObject("Keeper");
    auto* keeper = object->AddComponent<Keeper>();

    auto done = Vessik::Extensions::Async::Task::Create();
    auto pending = Vessik::Extensions::Async::Task::Create();
    keeper->KeepOperation(done);
    auto kept = keeper->KeepOperation(pending);
    EXPECT_EQ(keeper->KeptOperationCount(), 2u);
    // A completed operation drops out of the kept set at once, without a frame step: the count
    // goes from 2 to 1.
    done.TrySetResult();
    EXPECT_EQ(keeper->KeptOperationCount(), 1u);

    bool continued = false;
    kept->OnCompleted([&] { continued = true; });
    Engine::Object::Destroy(object);
    pending.TrySetResult(); // disposed with the component: its continuation no longer runs
    EXPECT_FALSE(continued);

    // A default-constructed task counts as null: it is reported in the log and answered with
    // nullptr, not with an exception.
    EXPECT_EQ(keeper->KeepOperation(Vessik::Extensions::Async::Task()), nullptr);
    EXPECT_TRUE(log.Contains("error: can't keep null task"));
    // The typed null pointer selects the awaiter overload, which has its own message.
    EXPECT_EQ(keeper->KeepOperation(std::shared_ptr<Vessik::Extensions::Async::IAwaiter>()), nullptr);
    EXPECT_TRUE(log.Contains("error: can't keep null awaiter"));
    rt.Step(kFrame);
}

} // namespace
