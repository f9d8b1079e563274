/*
 * Checks an event whose listeners each wait for one particular spot, told apart by its address and
 * not by its id. Listeners subscribe with a spot and get a handle that ends the subscription; a
 * notification names a spot and reaches that spot's listeners in the order they came. The event
 * can also follow a level-wide event and pass on what is told there. The later tests change the
 * listeners, or destroy the event, from inside a callback.
 */
#include "game/level/SpotEvent.h"
#include "data/LocationSpotInfo.h"
#include "framework/reactive/ReactiveEvent.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

using Game::SpotEvent;

// `sameIdAsA` has the id of `a` but another address, so it shows whether listeners are found by
// pointer or by id.
struct Spots {
    GameData::LocationSpotInfo a, b, sameIdAsA;
    Spots() {
        a.id = 0;
        b.id = 1;
        sameIdAsA.id = 0;
    }
};

TEST(SpotEvent, TellsOnlyTheSpotConcernedInTheOrderItsListenersCame) {
    Spots spots;
    SpotEvent<int> event;
    std::vector<std::string> heard;
    const auto first = event.Subscribe(&spots.a, [&](int v) { heard.push_back("a1:" + std::to_string(v)); });
    const auto other = event.Subscribe(&spots.b, [&](int v) { heard.push_back("b:" + std::to_string(v)); });
    const auto second = event.Subscribe(&spots.a, [&](int v) { heard.push_back("a2:" + std::to_string(v)); });
    event.Notify(&spots.a, 7);
    event.Notify(&spots.sameIdAsA, 8); // a record from elsewhere is no spot of this board
    // A null spot is accepted and reaches no listener.
    event.Notify(nullptr, 9);
    first->Dispose();
    event.Notify(&spots.a, 10);
    // The 7 reaches both listeners of `a` in order. The 8 and the 9 reach nobody, and the 10 only
    // the second, since the first has been disposed.
    EXPECT_EQ(heard, (std::vector<std::string>{"a1:7", "a2:7", "a2:10"}));
}

TEST(SpotEvent, FollowsALevelEventFromItsNextNotificationAndAListenerMayLeaveWhileHearing) {
    Spots spots;
    Vessik::Reactive::ReactiveEvent<bool, const GameData::LocationSpotInfo*> source;
    source.Notify(true, &spots.a); // before the follow: not told again
    SpotEvent<bool> event;
    const auto follow = event.Follow(source);
    int heard = 0;
    // Declared before the subscription so that the callback can capture it by reference; it is
    // filled by the time the first notification runs.
    Engine::DisposableHandle self;
    self = event.Subscribe(&spots.a, [&](bool) {
        ++heard;
        self->Dispose();
    });
    source.Notify(true, &spots.a);
    // Told a second time, and the count must stay at 1 because the listener ended itself during
    // the first.
    source.Notify(true, &spots.a);
    EXPECT_EQ(heard, 1);
}

TEST(SpotEvent, AListenerMayAddOrEndListenersOfItsSpotOrLetTheEventGoWhileHearing) {
    Spots spots;
    auto event = std::make_unique<SpotEvent<int>>();
    std::vector<std::string> heard;
    std::vector<Engine::DisposableHandle> handles;
    handles.push_back(event->Subscribe(&spots.a, [&](int v) {
        heard.push_back("first:" + std::to_string(v));
        if (v == 1) {
            // `handles[1]` is added only after this callback is written, but before the first
            // Notify, so the index is valid when it runs.
            handles[1]->Dispose(); // ends the next one before it hears this
            // A listener added while a value is being told does not hear that value: "late" gets 2
            // and 3 but no 1.
            handles.push_back(
                event->Subscribe(&spots.a, [&](int w) { heard.push_back("late:" + std::to_string(w)); }));
        }
        // Destroys the event in the middle of its own Notify. The listeners still to come in that
        // round must be told all the same, which "late:3" shows.
        if (v == 3)
            event.reset();
    }));
    handles.push_back(
        event->Subscribe(&spots.a, [&](int v) { heard.push_back("ended:" + std::to_string(v)); }));
    event->Notify(&spots.a, 1);
    event->Notify(&spots.a, 2);
    event->Notify(&spots.a, 3);
    EXPECT_EQ(event, nullptr);
    for (const auto& handle : handles)
        handle->Dispose(); // the event is gone: nothing to end
    // The telling under way reaches the rest of its listeners, as a subscriber list does.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "first:2", "late:2", "first:3", "late:3"}));
}

} // namespace
