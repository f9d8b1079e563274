/*
 * Covers the event without arguments, which keeps no memory: a subscriber hears only the
 * notifications that come after it joined. Handlers run in subscription order and may dispose
 * themselves or notify another trigger while running. After disposal both Notify and Subscribe
 * throw.
 */
#include "framework/reactive/ReactiveTrigger.h"
#include "engine/reactive/ObjectDisposedError.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::DisposableHandle;
using Vessik::Reactive::IReadOnlyReactiveTrigger;
using Vessik::Reactive::ReactiveTrigger;

TEST(ReactiveTrigger, RemembersNothingAndCallsPresentSubscribersInOrder) {
    ReactiveTrigger trigger;
    const IReadOnlyReactiveTrigger& view = trigger;
    std::vector<std::string> calls;
    // Nobody listens yet, and this notification must not be saved for later subscribers.
    trigger.Notify();
    auto a = view.Subscribe([&] { calls.push_back("a"); });
    EXPECT_TRUE(calls.empty()) << "nothing is delivered at subscription";
    trigger.Notify();
    auto b = view.Subscribe([&] { calls.push_back("b"); });
    trigger.Notify();
    a->Dispose();
    trigger.Notify();
    // The second Notify reaches "a", the third "a" and "b", and the last only "b", since "a" was
    // disposed before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST(ReactiveTrigger, HandlerMayEndItselfAndNotifyAnotherTrigger) {
    ReactiveTrigger first;
    ReactiveTrigger second;
    std::vector<std::string> calls;
    DisposableHandle self;
    auto onSecond = second.Subscribe([&] { calls.push_back("second"); });
    // The handle is declared before the lambda so that the handler can reach it. By the time
    // Notify runs it has been assigned; disposing it mid-delivery must not make "after" miss its
    // turn.
    self = first.Subscribe([&] {
        calls.push_back("first");
        self->Dispose();
        second.Notify();
    });
    auto after = first.Subscribe([&] { calls.push_back("after"); });
    first.Notify();
    first.Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "after", "after"}));
}

TEST(ReactiveTrigger, FailingSubscriberPropagates) {
    ReactiveTrigger trigger;
    int later = 0;
    auto a = trigger.Subscribe([] { throw std::runtime_error("boom"); });
    auto b = trigger.Subscribe([&] { ++later; });
    EXPECT_THROW(trigger.Notify(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST(ReactiveTrigger, DisposedTriggerRefusesUse) {
    ReactiveTrigger trigger;
    int calls = 0;
    auto handle = trigger.Subscribe([&] { ++calls; });
    trigger.Dispose();
    // Disposing twice is allowed; only use after disposal throws.
    trigger.Dispose();
    EXPECT_THROW(trigger.Notify(), Engine::ObjectDisposedError);
    EXPECT_THROW(trigger.Subscribe([] {}), Engine::ObjectDisposedError);
    handle->Dispose();
    EXPECT_EQ(calls, 0);
}

TEST(ReactiveTrigger, NotifyAllocatesNothingAndSkipsNullActions) {
    ReactiveTrigger trigger;
    int calls = 0;
    // The null action still yields a handle but adds no call, so 11 handles give 10 calls.
    std::vector<DisposableHandle> handles{trigger.Subscribe(nullptr)};
    for (int i = 0; i < 10; ++i)
        handles.push_back(trigger.Subscribe([&] { ++calls; }));
    AllocationCounter::Scope scope;
    trigger.Notify();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(calls, 10);
}

} // namespace
