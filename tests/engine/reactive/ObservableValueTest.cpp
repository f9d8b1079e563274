/*
 * Checks which values the subscribers of an observable value hear and in what order: the replay of
 * the current value on subscribing, changes, forced repeats, skip and take counts, and sets made
 * from inside a delivery. It also checks the two ways of ending deliveries, Dispose and Settle,
 * which differ in what a later subscription hears and in whether the value may still be set.
 * Callbacks write into locals declared before the subscriptions, and the tests compare those with
 * the expected sequence.
 */
#include "engine/reactive/ObservableValue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::ObservableValue;

TEST(ObservableValue, PlainSubscribeHearsCurrentValueThenChanges) {
    ObservableValue<int> value(3);
    std::vector<int> heard;
    auto handle = value.Subscribe([&](const int& v) { heard.push_back(v); });
    EXPECT_EQ(heard, (std::vector<int>{3}));
    value.SetValue(4);
    value.SetValue(4); // equal: nobody is told
    value.SetValueAndForceNotify(4);
    EXPECT_EQ(heard, (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(value.Value(), 4);
}

TEST(ObservableValue, SkipCurrentHearsOnlyLaterChanges) {
    ObservableValue<std::string> value("a");
    std::vector<std::string> heard;
    auto handle = value.SubscribeSkipCurrent([&](const std::string& v) { heard.push_back(v); });
    EXPECT_TRUE(heard.empty());
    value.SetValue("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

// Skip is used up before take starts counting, and a take of 0 sets no limit. With skip 2 and take
// 2 the deliveries are 0, 1, 2, 3: the first two are dropped, 2 and 3 are heard, and the
// subscription ends. With skip 5 there are only four deliveries, so nothing is heard.
TEST(ObservableValue, SkipAndTakeCountDeliveriesIncludingTheReplay) {
    struct Case {
        int skip;
        int take;
        std::vector<int> expected; // the replay of 0, then forced sets of 1, 2, 3
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3}}, {1, 0, {1, 2, 3}}, {1, 1, {1}}, {0, 1, {0}}, {2, 2, {2, 3}}, {5, 0, {}},
    };
    for (const Case& c : cases) {
        ObservableValue<int> value;
        std::vector<int> heard;
        auto handle = value.Subscribe([&](const int& v) { heard.push_back(v); }, c.skip, c.take);
        for (int v = 1; v <= 3; ++v)
            value.SetValueAndForceNotify(v);
        EXPECT_EQ(heard, c.expected) << "skip " << c.skip << " take " << c.take;
        // Only cases that used up their take are checked here. For skip 0 and take 1 the replay
        // alone does that, so the subscription is over before Subscribe returns.
        if (c.take > 0 && c.expected.size() == static_cast<std::size_t>(c.take)) {
            EXPECT_EQ(value.SubscriberCount(), 0u) << "a finished take ends the subscription";
        }
    }
}

TEST(ObservableValue, DisposedValueStoresButCallsNobody) {
    ObservableValue<int> value;
    int calls = 0;
    auto handle = value.SubscribeSkipCurrent([&](const int&) { ++calls; });
    value.Dispose();
    value.SetValueAndForceNotify(7);
    EXPECT_EQ(value.Value(), 7);
    auto late = value.Subscribe([&](const int&) { ++calls; });
    // Subscribing to a disposed value must still give a handle that can be dereferenced, and
    // ending it, or disposing the value twice, must change nothing.
    late->Dispose();
    handle->Dispose();
    value.Dispose();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value.SubscriberCount(), 0u);
}

TEST(ObservableValue, SubscriberSettingTheValueDoesNotChangeWhatLaterSubscribersHear) {
    ObservableValue<int> value;
    std::vector<int> second;
    auto first = value.SubscribeSkipCurrent([&](const int& v) {
        if (v == 1)
            value.SetValue(2);
    });
    auto handle = value.SubscribeSkipCurrent([&](const int& v) { second.push_back(v); });
    value.SetValue(1);
    // The nested set of 2 reaches the second subscriber first, then the outer delivery goes on
    // with the value it started with.
    EXPECT_EQ(second, (std::vector<int>{2, 1}));
    EXPECT_EQ(value.Value(), 2);
}

// A settled value: those listening are let go, later subscriptions hear it once (or not at all when
// they skip it) and none is kept, and setting it again is a fault.
TEST(ObservableValue, ASettledValueIsHeardOnceByEachSubscriptionAndKeepsNone) {
    ObservableValue<int> value(5);
    std::vector<int> heard;
    auto before = value.Subscribe([&](const int& v) { heard.push_back(v); });
    value.Settle();
    EXPECT_EQ(value.SubscriberCount(), 0u);
    auto plain = value.Subscribe([&](const int& v) { heard.push_back(v + 100); });
    auto skipping = value.SubscribeSkipCurrent([&](const int& v) { heard.push_back(v + 200); });
    auto wrapped = value.Subscribe(Engine::Subscriber<int>([&](const int& v) { heard.push_back(v + 300); }));
    // The first subscriber's 5 is its replay from before settling; 105 and 305 are the replays of
    // the settled value. A 205 would mean that the skipping subscription was given the value it
    // asked to skip.
    EXPECT_EQ(heard, (std::vector<int>{5, 105, 305}));
    EXPECT_EQ(value.SubscriberCount(), 0u);
    EXPECT_THROW(value.SetValue(6), std::logic_error);
    // The refused set must throw before it stores anything.
    EXPECT_EQ(value.Value(), 5);
}

} // namespace
