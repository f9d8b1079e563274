/*
 * Pins down how an event with arguments delivers, remembers and ends. A plain subscription is
 * called at once with the last arguments (or the initial ones) and then on each notification; the
 * skip variants wait for the next one, and the once variant ends after it. The shared contract is
 * run for one to four arguments, and the separate tests cover order, disposal, failing and null
 * handlers, and allocation. Unlike a trigger, a disposed event still accepts Notify and Subscribe.
 */
#include "framework/reactive/ReactiveEvent.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Engine::DisposableHandle;
using Vessik::Reactive::IReadOnlyReactiveEvent;
using Vessik::Reactive::ReactiveEvent;

// A payload passed by pointer, so comparisons in these tests are by address, not by id.
struct Spot {
    int id;
};

// The memory contract of every arity: the replay of the defaults, skip, once, and the replay of
// the last arguments to a late plain subscriber.
template <class... T>
void ExpectEventContract(const std::tuple<T...>& first, const std::tuple<T...>& second) {
    using Args = std::tuple<T...>;
    ReactiveEvent<T...> event;
    std::vector<Args> plain, skip, once, late;
    // Builds a handler that appends its arguments as one tuple. It holds the vector by reference,
    // so the vector must live as long as notifications can arrive.
    auto record = [](std::vector<Args>& into) {
        return [&into](const T&... args) { into.emplace_back(args...); };
    };
    auto a = event.Subscribe(record(plain));
    auto b = event.SubscribeWithSkip(record(skip));
    auto c = event.SubscribeOnceWithSkip(record(once));
    EXPECT_EQ(plain, (std::vector<Args>{Args{}})) << "a never-notified event replays the defaults";
    EXPECT_TRUE(skip.empty());
    EXPECT_TRUE(once.empty());

    // Unpacks the tuple into separate arguments, which lets one test body serve every arity.
    auto notify = [&](const Args& args) {
        std::apply([&](const T&... values) { event.Notify(values...); }, args);
    };
    notify(first);
    notify(second);
    notify(second); // equal arguments notify again
    EXPECT_EQ(plain, (std::vector<Args>{Args{}, first, second, second}));
    EXPECT_EQ(skip, (std::vector<Args>{first, second, second}));
    EXPECT_EQ(once, (std::vector<Args>{first}));

    // Both late subscribers write into the same vector, so a single entry proves that the plain
    // one was replayed to and the skipping one was not.
    auto d = event.Subscribe(record(late));
    auto e = event.SubscribeWithSkip(record(late));
    EXPECT_EQ(late, (std::vector<Args>{second})) << "only the plain subscriber hears the last arguments";
}

TEST(ReactiveEvent, EveryArityRemembersItsLastNotification) {
    Spot s1{1};
    Spot s2{2};
    ExpectEventContract<const Spot*>({&s1}, {&s2});
    ExpectEventContract<int>({5}, {6});
    ExpectEventContract<bool, const Spot*>({true, &s1}, {false, &s2});
    // The second set ends in a null pointer, which must be remembered and replayed like any other
    // value.
    ExpectEventContract<int, std::string, const Spot*>({1, "a", &s1}, {2, "b", nullptr});
    ExpectEventContract<int, bool, double, std::string>({1, true, 0.5, "x"}, {-1, false, 2.5, ""});
}

TEST(ReactiveEvent, ConstructorArgumentsAreReplayed) {
    Spot spot{3};
    ReactiveEvent<int> one(7);
    ReactiveEvent<bool, const Spot*> two(true, &spot);
    // The starting values differ from the constructor arguments, so only a replay at subscription
    // can make the checks pass.
    int heardInt = 0;
    std::tuple<bool, const Spot*> heardPair{};
    auto a = one.Subscribe([&](int v) { heardInt = v; });
    auto b = two.Subscribe([&](bool w, const Spot* s) { heardPair = {w, s}; });
    EXPECT_EQ(heardInt, 7);
    EXPECT_EQ(heardPair, (std::tuple<bool, const Spot*>{true, &spot}));
}

// Folds both arguments into one number: the spot's id, negated when the flag is false, so spot 4
// is heard as 4 or -4. The spot must not be null.
class Listener {
public:
    void OnFightEnd(bool isWinner, const Spot* spot) { heard.push_back(isWinner ? spot->id : -spot->id); }
    std::vector<int> heard;
};

TEST(ReactiveEvent, SubscribersRunInOrderAndADisposedOneIsNotCalled) {
    // Listeners receive the read-only view, and bind member handlers taking plain values.
    ReactiveEvent<bool, const Spot*> onFightEnd;
    const IReadOnlyReactiveEvent<bool, const Spot*>& view = onFightEnd;
    Listener first, second, third;
    std::vector<const Listener*> order;
    auto a = view.SubscribeWithSkip([&](bool w, const Spot* s) {
        order.push_back(&first);
        first.OnFightEnd(w, s);
    });
    // Binds the member function directly, without the order bookkeeping, which is why the second
    // listener is missing from the order even for the first notification.
    auto b = view.SubscribeWithSkip(std::bind_front(&Listener::OnFightEnd, &second));
    auto c = view.SubscribeWithSkip([&](bool w, const Spot* s) {
        order.push_back(&third);
        third.OnFightEnd(w, s);
    });
    Spot spot{4};
    onFightEnd.Notify(true, &spot);
    // Disposed between the two notifications, so this listener keeps only the 4 while its
    // neighbours also hear -4.
    b->Dispose();
    onFightEnd.Notify(false, &spot);
    EXPECT_EQ(order, (std::vector<const Listener*>{&first, &third, &first, &third}));
    EXPECT_EQ(first.heard, (std::vector<int>{4, -4}));
    EXPECT_EQ(second.heard, (std::vector<int>{4}));
    EXPECT_EQ(third.heard, (std::vector<int>{4, -4}));
}

TEST(ReactiveEvent, OnceSubscriberIsNotCalledAgainByANotifyFromItsOwnHandler) {
    ReactiveEvent<int> event;
    std::vector<int> heard;
    auto handle = event.SubscribeOnceWithSkip([&](int v) {
        heard.push_back(v);
        // Notifies with 2 while 1 is still being delivered. The subscription has to end before its
        // handler is entered; ending it afterwards would let this call recurse without limit.
        event.Notify(v + 1);
    });
    event.Notify(1);
    event.Notify(10);
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST(ReactiveEvent, FailingSubscriberPropagatesAndLaterOnesAreNotCalled) {
    ReactiveEvent<int, int> event;
    std::vector<std::string> calls;
    auto a = event.SubscribeWithSkip([&](int, int) { calls.push_back("a"); });
    auto b = event.SubscribeWithSkip([&](int x, int) {
        calls.push_back("b");
        // Only x == 1 fails. The exception leaves Notify before "c" is reached, but all three stay
        // subscribed, so the next notification with 2 runs the full order again.
        if (x == 1)
            throw std::runtime_error("boom");
    });
    auto c = event.SubscribeWithSkip([&](int, int) { calls.push_back("c"); });
    EXPECT_THROW(event.Notify(1, 0), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    event.Notify(2, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b", "c"}));
}

TEST(ReactiveEvent, DisposedEventStoresButCallsNobody) {
    ReactiveEvent<int, int> event;
    int calls = 0;
    auto handle = event.Subscribe([&](int, int) { ++calls; });
    event.Dispose();
    event.Notify(1, 2);
    // Subscribing after disposal gives no replay but still returns a usable handle, so callers can
    // dispose it without a null check.
    DisposableHandle late = event.Subscribe([&](int, int) { ++calls; });
    ASSERT_NE(late, nullptr);
    late->Dispose();
    handle->Dispose();
    // A second disposal of the event, after its handles were disposed too, must be harmless.
    event.Dispose();
    EXPECT_EQ(calls, 1); // only the replay at the first subscription
}

TEST(ReactiveEvent, NullActionsAreIgnored) {
    ReactiveEvent<int> one;
    ReactiveEvent<int, int, int> three;
    auto a = one.Subscribe(nullptr);
    auto b = three.Subscribe(nullptr);
    // Empty braces make an empty function, which must be ignored just like nullptr.
    auto c = three.SubscribeWithSkip({});
    one.Notify(1);
    three.Notify(1, 2, 3);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
}

TEST(ReactiveEvent, NotifyAllocatesNothing) {
    Spot spot{1};
    ReactiveEvent<int> one;
    ReactiveEvent<bool, const Spot*> two;
    ReactiveEvent<int, int, bool, const Spot*> four;
    long sum = 0;
    std::vector<DisposableHandle> handles;
    for (int i = 0; i < 8; ++i) {
        handles.push_back(one.SubscribeWithSkip([&](int v) { sum += v; }));
        handles.push_back(two.SubscribeWithSkip([&](bool w, const Spot* s) { sum += w ? s->id : 0; }));
        handles.push_back(four.SubscribeOnceWithSkip([&](int a, int b, bool, const Spot*) { sum += a + b; }));
    }
    // Counting starts after the subscriptions, which may allocate; only the notifications have to
    // be free of it.
    AllocationCounter::Scope scope;
    one.Notify(1);
    two.Notify(true, &spot);
    four.Notify(1, 1, false, &spot); // the once-subscriptions end here
    four.Notify(1, 1, false, &spot);
    EXPECT_EQ(scope.Count(), 0u);
    // The one- and two-argument events add 1 for each of 8 handlers, and the four-argument event
    // adds 1 + 1 for each: 8 + 8 + 16 = 32. Its second Notify adds nothing, as the
    // once-subscriptions are spent.
    EXPECT_EQ(sum, 8 * 1 + 8 * 1 + 8 * 2);
}

} // namespace
