#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/Subscriber.h"
#include "framework/reactive/ReactiveEventEntry.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace Vessik::Reactive {

// The listening side of a ReactiveEvent of one to four arguments. Every form returns a handle
// that ends the subscription when disposed.
//
// Actions take the arguments as const references; a handler taking plain values (bool, int, a
// pointer) binds as well: [this](bool won, const GameData::LocationSpotInfo* spot) { ... }. Any
// callable is kept as it is (a lambda is not wrapped in a std::function first), so subscribers of
// one type are delivered to in one typed loop.
template <class... T>
class IReadOnlyReactiveEvent {
public:
    using Action = std::function<void(const T&...)>;
    // What the event delivers: the one argument, or two to four kept together in an Entry.
    using Delivered = std::conditional_t<sizeof...(T) == 1, std::tuple_element_t<0, std::tuple<T...>>,
                                         ReactiveEventEntry<T...>>;

    virtual ~IReadOnlyReactiveEvent() = default;

    // Each comes in two forms: any callable, kept as it is, and a std::function (which also takes
    // {} or nullptr for an action that does nothing).
    //
    // Called at once with the last notified arguments (the defaults if never notified), then on
    // every Notify.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T&... > Engine::DisposableHandle Subscribe(F&& action) const {
        return Listen(Hear(std::forward<F>(action)), 0, 0);
    }
    Engine::DisposableHandle Subscribe(Action action) const { return Listen(Hear(std::move(action)), 0, 0); }
    // Called on every later Notify, not at subscription.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T&... > Engine::DisposableHandle SubscribeWithSkip(F&& action) const {
        return Listen(Hear(std::forward<F>(action)), 1, 0);
    }
    Engine::DisposableHandle SubscribeWithSkip(Action action) const {
        return Listen(Hear(std::move(action)), 1, 0);
    }
    // Called on the next Notify only; the subscription then ends by itself.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T&... > Engine::DisposableHandle SubscribeOnceWithSkip(F&& action) const {
        return Listen(Hear(std::forward<F>(action)), 1, 1);
    }
    Engine::DisposableHandle SubscribeOnceWithSkip(Action action) const {
        return Listen(Hear(std::move(action)), 1, 1);
    }

protected:
    // skip: deliveries ignored first (the last notification, heard at once, counts as one); take:
    // deliveries after which the subscription ends (0 = no limit).
    virtual Engine::DisposableHandle Listen(Engine::Subscriber<Delivered> subscriber, int skip,
                                            int take) const = 0;

private:
    // A null action stays null, and delivery skips it.
    template <class F>
    static Engine::Subscriber<Delivered> Hear(F&& action) {
        using Callable = std::decay_t<F>;
        if constexpr (sizeof...(T) == 1) {
            return Engine::Subscriber<Delivered>(std::forward<F>(action));
        } else {
            if constexpr (std::is_constructible_v<bool, const Callable&>) {
                if (!static_cast<bool>(action))
                    return {};
            }
            return Engine::Subscriber<Delivered>([held = Callable(std::forward<F>(action))](
                                                     const Delivered& entry) mutable { entry.Apply(held); });
        }
    }
};

} // namespace Vessik::Reactive
