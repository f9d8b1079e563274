#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/core/SlabAllocator.h"
#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Game {

// A board event told to one spot at a time: a listener subscribes under its spot and hears only what
// is told to that very spot, from then on, in the order that spot's listeners subscribed. Telling a
// spot costs its own listeners, not the board's: a spot's id is its place in the level, so its
// listeners are found at once. Follow feeds it from the level's own event; subscribed where the
// listeners' own subscriptions were, it keeps their place among the event's other subscribers.
//
// A board has thousands of spots with a listener or two each, told once in a while, so the listeners
// of all spots share one store, chained spot by spot, rather than a list of subscribers a spot. As with
// any event of the engine: a listener that subscribes while its spot is told first hears the next
// telling, one may end its own or another subscription while it hears, and the event may go while its
// listeners hear it.
template <class... Args>
class SpotEvent final {
public:
    using Spot = const GameData::LocationSpotInfo*;
    using Action = std::function<void(const Args&...)>;

    SpotEvent() = default;
    SpotEvent(const SpotEvent&) = delete;
    SpotEvent& operator=(const SpotEvent&) = delete;

    Engine::DisposableHandle Subscribe(Spot spot, Action action) const {
        if (spot == nullptr || spot->id < 0 || !action)
            return Engine::EmptyDisposable();
        const auto id = static_cast<std::size_t>(spot->id);
        State& state = *state_;
        if (id >= state.slots.size())
            state.slots.resize(id + 1);
        Slot& slot = state.slots[id];
        if (slot.spot == nullptr)
            slot.spot = spot;
        if (slot.spot != spot)
            return Engine::EmptyDisposable();
        const auto index = static_cast<std::uint32_t>(state.listeners.size());
        state.listeners.push_back(Listener{std::move(action)});
        if (slot.last == kNone)
            slot.first = index;
        else
            state.listeners[slot.last].next = index;
        slot.last = index;
        return std::allocate_shared<Handle>(Engine::SlabAllocator<Handle>(), state_, index);
    }

    void Notify(Spot spot, const Args&... args) {
        if (spot == nullptr || spot->id < 0 || static_cast<std::size_t>(spot->id) >= state_->slots.size())
            return;
        const auto id = static_cast<std::size_t>(spot->id);
        if (state_->slots[id].spot != spot || state_->slots[id].first == kNone)
            return;
        const std::shared_ptr<State> keep = state_;
        const Delivery delivery{*keep};
        // The listeners present now: the store only grows at its end, so each stays where it is.
        const std::uint32_t last = keep->slots[id].last;
        for (std::uint32_t i = keep->slots[id].first;; i = keep->listeners[i].next) {
            Listener& listener = keep->listeners[i];
            if (!listener.ended)
                listener.action(args...);
            if (i == last)
                break;
        }
    }

    // Every later notification of an event whose last argument is the spot, told to that spot.
    template <class Argument>
    requires(sizeof...(Args) == 1) Engine::DisposableHandle
        Follow(const Vessik::Reactive::IReadOnlyReactiveEvent<Argument, Spot>& source) {
        return source.SubscribeWithSkip(
            [this](const Argument& argument, Spot spot) { Notify(spot, argument); });
    }

    // Every later change of a spot value, told to the new spot.
    Engine::DisposableHandle
    Follow(const Engine::ReadOnlyObservableValue<Spot>& source) requires(sizeof...(Args) == 0) {
        return source.SubscribeSkipCurrent([this](Spot spot) { Notify(spot); });
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Listener {
        Action action;
        std::uint32_t next = kNone;
        bool ended = false;
    };
    struct Slot {
        Spot spot = nullptr;
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
    };
    struct State {
        std::vector<Slot> slots;
        std::deque<Listener> listeners;
        // Tellings under way; an action ended meanwhile is let go when the outermost one returns.
        int depth = 0;
        std::vector<std::uint32_t> ended;

        void End(std::uint32_t index) {
            Listener& listener = listeners[index];
            if (listener.ended)
                return;
            listener.ended = true;
            if (depth > 0)
                ended.push_back(index);
            else
                Release(index);
        }
        void Release(std::uint32_t index) {
            Action gone = std::move(listeners[index].action);
            listeners[index].action = nullptr;
        }
    };
    struct Delivery {
        State& state;
        explicit Delivery(State& s)
            : state(s) {
            ++state.depth;
        }
        ~Delivery() {
            if (--state.depth > 0)
                return;
            // Letting an action go may end more; they join the queue.
            ++state.depth;
            for (std::size_t i = 0; i < state.ended.size(); ++i)
                state.Release(state.ended[i]);
            state.ended.clear();
            --state.depth;
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
    };
    // A subscription's handle: ends its listener, if the event is still there.
    struct Handle final : Engine::IDisposable {
        Handle(const std::shared_ptr<State>& s, std::uint32_t i)
            : state(s)
            , index(i) {}
        void Dispose() override {
            if (const auto alive = state.lock())
                alive->End(index);
        }
        std::weak_ptr<State> state;
        std::uint32_t index;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Game
