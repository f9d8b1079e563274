#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Subject.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::DisposableHandle;
using Engine::Subject;

// Three subscribers that record their calls; each may be given something to do when called.
class DeliveryTest : public ::testing::Test {
protected:
    void SubscribeAll() {
        for (int i = 0; i < 3; ++i)
            handles[i] = subject.Subscribe([this, i](const int& v) {
                calls.push_back(std::to_string(i) + ":" + std::to_string(v));
                if (actions[i])
                    actions[i](v);
            });
    }

    Subject<int> subject;
    DisposableHandle handles[3];
    std::function<void(int)> actions[3];
    std::vector<std::string> calls;
};

TEST_F(DeliveryTest, SubscriberDisposingItselfIsCalledNoMore) {
    SubscribeAll();
    actions[1] = [this](int) { handles[1]->Dispose(); };
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1", "1:1", "2:1", "0:2", "2:2"}));
    EXPECT_EQ(subject.SubscriberCount(), 2u);
}

TEST_F(DeliveryTest, DisposingOthersDuringDeliverySkipsNoLiveSubscriberAndCallsNoDeadOne) {
    // Subscriber 1 ends both the one before it (already called) and the one after it (not yet):
    // an implementation that erases during iteration would shift the list and skip or repeat.
    SubscribeAll();
    actions[1] = [this](int) {
        handles[0]->Dispose();
        handles[2]->Dispose();
    };
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1", "1:1", "1:2"}));
}

TEST_F(DeliveryTest, SubscriberAddedDuringDeliveryHearsFromTheNextOne) {
    SubscribeAll();
    DisposableHandle added;
    actions[0] = [&](int) {
        if (!added)
            added = subject.Subscribe([&](const int& v) { calls.push_back("new:" + std::to_string(v)); });
    };
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1", "1:1", "2:1", "0:2", "1:2", "2:2", "new:2"}));
}

// Actions are held in place by value: one that subscribes many more while it runs (the list grows by
// several chunks) must still find its own captures afterwards (ASan watches), and runs of like
// subscribers broken by others of other types (a large boxed one, a std::function, an empty one,
// one that ends the next of its own type) must keep the order.
TEST(Delivery, ActionsStayInPlaceWhileTheListGrowsAndMixedRunsKeepTheirOrder) {
    Subject<int> subject;
    std::vector<std::string> calls;
    std::vector<DisposableHandle> handles;
    const std::string name = "grower, with a name too long to be kept in place by short strings";
    handles.push_back(subject.Subscribe([&, name](const int& v) {
        for (int i = 0; i < 40 && v == 1; ++i)
            handles.push_back(subject.Subscribe([](const int&) {}));
        calls.push_back(name.substr(0, 6));
    }));
    for (int i = 0; i < 3; ++i)
        handles.push_back(subject.Subscribe([&, i](const int& v) {
            calls.push_back("like" + std::to_string(i));
            if (i == 0 && v == 1)
                handles[2]->Dispose(); // the next of its own type
        }));
    handles.push_back(
        subject.Subscribe(std::function<void(const int&)>([&](const int&) { calls.push_back("fn"); })));
    handles.push_back(subject.Subscribe(std::function<void(const int&)>()));
    handles.push_back(subject.Subscribe([&, pad = std::array<double, 8>{}](const int&) {
        calls.push_back("boxed" + std::to_string(static_cast<int>(pad[7])));
    }));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"grower", "like0", "like2", "fn", "boxed0", "grower", "like0",
                                               "like2", "fn", "boxed0"}));
    EXPECT_EQ(subject.SubscriberCount(), 46u);
}

TEST_F(DeliveryTest, NestedDeliveryReachesEveryoneBeforeTheOuterOneGoesOn) {
    SubscribeAll();
    actions[0] = [this](int v) {
        if (v == 1)
            subject.OnNext(2);
    };
    subject.OnNext(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1", "0:2", "1:2", "2:2", "1:1", "2:1"}));
}

TEST_F(DeliveryTest, ThrowingSubscriberStopsThisDeliveryOnly) {
    SubscribeAll();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = token;
    const DisposableHandle holder = subject.Subscribe([token = std::move(token)](const int&) {});
    bool fail = true;
    actions[1] = [&](int) {
        handles[0]->Dispose(); // ended during the failing delivery: still swept afterwards
        holder->Dispose();
        if (fail)
            throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"0:1", "1:1"}));
    EXPECT_TRUE(watched.expired()) << "an action ended in a failed delivery is let go as it leaves";
    EXPECT_EQ(subject.SubscriberCount(), 2u);
    fail = false;
    calls.clear();
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:2", "2:2"}));
}

TEST(Delivery, ObservableDestroyedByItsOwnSubscriberIsSafe) {
    auto subject = std::make_unique<Subject<int>>();
    int later = 0;
    DisposableHandle first = subject->Subscribe([&](const int&) { subject.reset(); });
    DisposableHandle second = subject->Subscribe([&](const int&) { ++later; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(later, 1); // the delivery that had begun still reaches everyone
    first->Dispose();    // handles outliving their observable end nothing, safely
    second->Dispose();
}

TEST(Delivery, SubscriberReplacingTheObservableValueItListensTo) {
    auto value = std::make_unique<Engine::ObservableValue<int>>();
    DisposableHandle handle;
    int calls = 0;
    handle = value->SubscribeSkipCurrent([&](const int&) {
        ++calls;
        handle->Dispose();
        value = std::make_unique<Engine::ObservableValue<int>>(5);
    });
    value->SetValue(1);
    value->SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value->Value(), 2);
}

// A list calls its first subscriber's action straight from the list while that one is plain; whoever
// comes to hold the first place (moved there by a compaction, subscribed after the one before ended
// itself, or done skipping) must be the one heard, by its own action.
TEST(Delivery, WhoeverHoldsTheFirstPlaceIsHeardByItsOwnAction) {
    Engine::ObservableValue<int> value;
    std::vector<std::string> calls;
    const std::string tag = "second, with a name too long to be kept in place by short strings";
    DisposableHandle first =
        value.SubscribeSkipCurrent([&](const int& v) { calls.push_back("first" + std::to_string(v)); });
    DisposableHandle second = value.SubscribeSkipCurrent(
        [&, tag](const int& v) { calls.push_back(tag.substr(0, 6) + std::to_string(v)); });
    value.SetValue(1);
    first->Dispose(); // half the list ended: the second moves to the first place
    value.SetValue(2);
    DisposableHandle third;
    DisposableHandle self;
    self = value.SubscribeSkipCurrent([&](const int& v) {
        calls.push_back("self" + std::to_string(v));
        self->Dispose();
        third = value.Subscribe([&](const int& w) { calls.push_back("third" + std::to_string(w)); });
    });
    second->Dispose(); // the self-ending one is first now
    value.SetValue(3);
    value.SetValue(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "second2", "self3", "third3", "third4"}));
    EXPECT_EQ(value.SubscriberCount(), 1u);
}

TEST(Delivery, DeliveringAllocatesNothing) {
    Subject<int> subject;
    Engine::ObservableValue<int> value;
    int sum = 0;
    std::vector<DisposableHandle> handles;
    for (int i = 0; i < 10; ++i) {
        handles.push_back(subject.Subscribe([&](const int& v) { sum += v; }));
        handles.push_back(value.SubscribeSkipCurrent([&](const int& v) { sum += v; }));
    }
    handles.push_back(subject.Subscribe([&](const int&) { handles.front()->Dispose(); })); // a sweep, too
    AllocationCounter::Scope scope;
    subject.OnNext(1);
    value.SetValueAndForceNotify(2);
    value.SetValue(3);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(sum, 10 * 1 + 10 * 2 + 10 * 3);
}

} // namespace

namespace {

// Ended subscriptions are compacted away in batches; whatever the pattern of ends (in and out of
// deliveries, scattered, oldest first), the survivors hear in subscription order, the ended ones are
// never called, the count is right, and an ended subscriber's action is let go at once (outside a
// delivery) or when the delivery that ended it returns.
TEST(Delivery, ScatteredEndsKeepTheOrderOfTheRestAndReleaseActionsPromptly) {
    Subject<int> subject;
    std::vector<int> heard;
    std::vector<DisposableHandle> handles;
    std::vector<std::weak_ptr<int>> captured;
    std::vector<int> doomed;
    // The first subscriber ends the doomed ones before the delivery reaches them.
    const DisposableHandle killer = subject.Subscribe([&](const int&) {
        for (int id : doomed)
            handles[static_cast<std::size_t>(id)]->Dispose();
    });
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i) {
        auto token = std::make_shared<int>(i);
        captured.push_back(token);
        handles.push_back(subject.Subscribe([&heard, token](const int&) { heard.push_back(*token); }));
    }
    auto scattered = [](int i) { return static_cast<std::size_t>(i % 2 == 0 ? i : kCount - 1 - i); };
    std::vector<bool> ended(kCount, false);
    for (int i = 0; i < kCount; i += 3) {
        handles[scattered(i)]->Dispose();
        ended[scattered(i)] = true;
    }
    std::vector<int> expected;
    for (int i = 0; i < kCount; ++i) {
        const bool released = captured[static_cast<std::size_t>(i)].expired();
        EXPECT_EQ(released, ended[static_cast<std::size_t>(i)])
            << "outside a delivery, an ended subscriber's action is let go at once: " << i;
        if (!released)
            (i % 5 == 0 ? doomed : expected).push_back(i);
    }
    subject.OnNext(1);
    EXPECT_EQ(heard, expected);
    for (int id : doomed)
        EXPECT_TRUE(captured[static_cast<std::size_t>(id)].expired()) << id;
    heard.clear();
    subject.OnNext(2);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(subject.SubscriberCount(), expected.size() + 1);
}

} // namespace
