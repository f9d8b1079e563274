#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vessik::Reactive::IReadOnlyReactiveEvent;
using Vessik::Reactive::ReactiveEvent;

using Journal = std::vector<std::string>;

struct StateCtx {
    const IReadOnlyReactiveEvent<int>& onTick;
    Journal& journal;
    std::function<void(int)> requestNext;
};

// A state of a small state machine: on a tick it asks for the next state from inside its handler,
// as the fighter's states do.
class State final : public Vessik::Framework::BaseDisposable {
public:
    State(StateCtx ctx, int number)
        : _ctx(std::move(ctx))
        , _number(number) {
        AddUnsafe(_ctx.onTick.SubscribeWithSkip([this](int tick) { OnTick(tick); }));
    }

private:
    void OnTick(int tick) {
        _ctx.journal.push_back("state " + std::to_string(_number) + " tick " + std::to_string(tick));
        _ctx.requestNext(_number + 1);
        // Nothing of this state is touched after the request: it may be gone by now.
    }

    StateCtx _ctx;
    int _number;
};

class Machine final : public Vessik::Framework::BaseDisposable {
public:
    Machine(const IReadOnlyReactiveEvent<int>& onTick, Journal& journal, bool keepReplacedStates)
        : _onTick(onTick)
        , _journal(journal)
        , _keepReplacedStates(keepReplacedStates) {
        NextState(1);
    }

protected:
    void OnDispose() override {
        if (currentState)
            currentState->Dispose();
    }

private:
    void NextState(int number) {
        if (currentState)
            currentState->Dispose();
        StateCtx ctx{_onTick, _journal, [this](int next) { NextState(next); }};
        if (_keepReplacedStates)
            currentState = AddUnsafe(std::make_shared<State>(ctx, number));
        else
            currentState = std::make_shared<State>(ctx, number); // the old state is freed right here
    }

    const IReadOnlyReactiveEvent<int>& _onTick;
    Journal& _journal;
    bool _keepReplacedStates;
    std::shared_ptr<State> currentState;
};

TEST(EventReentrancy, StateReplacedFromItsOwnHandler) {
    for (bool keep : {true, false}) {
        ReactiveEvent<int> onTick;
        Journal journal;
        auto before =
            onTick.SubscribeWithSkip([&](int t) { journal.push_back("before " + std::to_string(t)); });
        auto machine = std::make_shared<Machine>(onTick, journal, keep);
        auto after =
            onTick.SubscribeWithSkip([&](int t) { journal.push_back("after " + std::to_string(t)); });

        onTick.Notify(1);
        onTick.Notify(2);
        machine->Dispose();
        onTick.Notify(3);
        // The new state subscribed during delivery first hears the next tick (and now comes last);
        // the replaced one is never called again; subscribers after it are not skipped.
        EXPECT_EQ(journal, (Journal{"before 1", "state 1 tick 1", "after 1", "before 2", "after 2",
                                    "state 2 tick 2", "before 3", "after 3"}))
            << (keep ? "replaced states kept by the owner" : "replaced states freed at once");
    }
}

TEST(EventReentrancy, PlainSubscribeDuringDeliveryHearsTheReplayOnly) {
    ReactiveEvent<bool, int> event;
    std::vector<std::string> calls;
    Engine::DisposableHandle added;
    auto first = event.SubscribeWithSkip([&](bool, int) {
        if (!added)
            added = event.Subscribe([&](bool, int w) { calls.push_back("new " + std::to_string(w)); });
    });
    event.Notify(true, 1);
    event.Notify(true, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"new 1", "new 2"}));
}

TEST(EventReentrancy, HandlerNotifyingAnotherEventAndOwnerOfTheEventGone) {
    auto owner = std::make_unique<ReactiveEvent<int>>();
    Vessik::Reactive::ReactiveTrigger other;
    std::vector<std::string> calls;
    auto onOther = other.Subscribe([&] { calls.push_back("other"); });
    auto first = owner->SubscribeWithSkip([&](int) {
        other.Notify();
        owner.reset(); // the event is released while its delivery runs
    });
    auto second = owner->SubscribeWithSkip([&](int v) { calls.push_back("second " + std::to_string(v)); });
    owner->Notify(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "second 7"}));
    first->Dispose();
}

} // namespace
