/*
 * Checks that a subject passes a value to those subscribed at that moment, ends a limited
 * subscription by itself, and refuses further use once disposed.
 */
#include "engine/reactive/Subject.h"
#include "engine/reactive/ObjectDisposedError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Subject;

TEST(Subject, BroadcastsToSubscribersPresentAtThatMoment) {
    Subject<int> subject;
    std::vector<int> early;
    std::vector<int> late;
    subject.OnNext(1); // nobody listens yet: nothing is remembered
    auto a = subject.Subscribe([&](const int& v) { early.push_back(v); });
    subject.OnNext(2);
    auto b = subject.Subscribe([&](const int& v) { late.push_back(v); });
    subject.OnNext(3);
    EXPECT_EQ(early, (std::vector<int>{2, 3}));
    EXPECT_EQ(late, (std::vector<int>{3}));
}

TEST(Subject, TakeEndsTheSubscriptionAfterThatManyValues) {
    Subject<int> subject;
    int calls = 0;
    // The second argument limits the subscription to two values, so 0 and 1 are heard and 2 and 3
    // are not.
    auto handle = subject.Subscribe([&](const int&) { ++calls; }, 2);
    for (int i = 0; i < 4; ++i)
        subject.OnNext(i);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(Subject, DisposedSubjectRefusesUseAndEndsSubscriptions) {
    Subject<int> subject;
    int calls = 0;
    auto handle = subject.Subscribe([&](const int&) { ++calls; });
    subject.Dispose();
    // Dispose may be repeated, unlike OnNext and Subscribe, which throw from now on; a handle
    // given out earlier may still be disposed.
    subject.Dispose();
    EXPECT_TRUE(subject.IsDisposed());
    EXPECT_EQ(subject.SubscriberCount(), 0u);
    EXPECT_THROW(subject.OnNext(1), Engine::ObjectDisposedError);
    EXPECT_THROW(subject.Subscribe([](const int&) {}), Engine::ObjectDisposedError);
    handle->Dispose();
    EXPECT_EQ(calls, 0);
}

} // namespace
