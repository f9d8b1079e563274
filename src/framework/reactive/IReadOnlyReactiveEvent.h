#pragma once

#include "engine/reactive/IDisposable.h"

#include <functional>

namespace Vessik::Reactive {

// The listening side of a ReactiveEvent of one to four arguments. Every form returns a handle
// that ends the subscription when disposed.
//
// Actions take the arguments as const references; a handler taking plain values (bool, int, a
// pointer) binds as well: [this](bool won, const GameData::LocationSpotInfo* spot) { ... }.
template <class... T>
class IReadOnlyReactiveEvent {
public:
    using Action = std::function<void(const T&...)>;

    virtual ~IReadOnlyReactiveEvent() = default;

    // Called at once with the last notified arguments (the defaults if never notified), then on
    // every Notify.
    virtual Engine::DisposableHandle Subscribe(Action action) const = 0;
    // Called on every later Notify, not at subscription.
    virtual Engine::DisposableHandle SubscribeWithSkip(Action action) const = 0;
    // Called on the next Notify only; the subscription then ends by itself.
    virtual Engine::DisposableHandle SubscribeOnceWithSkip(Action action) const = 0;
};

} // namespace Vessik::Reactive
