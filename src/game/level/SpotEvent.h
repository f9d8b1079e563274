#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/reactive/SubscriberList.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Game {

// A board event told to one spot at a time: a listener subscribes under its spot and hears only what
// is told to that very spot, from then on, in the order that spot's listeners subscribed. Telling a
// spot costs its own listeners, not the board's: a spot's id is its place in the level, so its
// listeners are found at once. Follow feeds it from the level's own event; subscribed where the
// listeners' own subscriptions were, it keeps their place among the event's other subscribers.
template <class... Args>
class SpotEvent final {
public:
    using Spot = const GameData::LocationSpotInfo*;
    using Action = typename Engine::SubscriberList<Args...>::Action;

    SpotEvent() = default;
    SpotEvent(const SpotEvent&) = delete;
    SpotEvent& operator=(const SpotEvent&) = delete;

    Engine::DisposableHandle Subscribe(Spot spot, Action action) const {
        if (spot == nullptr || spot->id < 0)
            return Engine::EmptyDisposable();
        const auto index = static_cast<std::size_t>(spot->id);
        if (index >= slots_.size())
            slots_.resize(index + 1);
        Slot& slot = slots_[index];
        if (!slot.list) {
            slot.spot = spot;
            slot.list = Engine::SubscriberList<Args...>::Make();
        }
        if (slot.spot != spot)
            return Engine::EmptyDisposable();
        return slot.list->Add(std::move(action));
    }

    void Notify(Spot spot, const Args&... args) {
        if (spot == nullptr || spot->id < 0 || static_cast<std::size_t>(spot->id) >= slots_.size())
            return;
        const Slot& slot = slots_[static_cast<std::size_t>(spot->id)];
        if (slot.spot == spot && slot.list)
            slot.list->Deliver(args...);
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
    struct Slot {
        Spot spot = nullptr;
        typename Engine::SubscriberList<Args...>::Ptr list;
    };
    mutable std::vector<Slot> slots_;
};

} // namespace Game
