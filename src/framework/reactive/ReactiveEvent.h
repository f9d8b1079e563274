#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

#include <utility>

namespace Vessik::Reactive {

// An event of one to four arguments that remembers its last notification: a plain Subscribe hears
// it at once. Delivery is synchronous, in subscription order, and always notifies (equal arguments
// included); a failing subscriber's failure leaves Notify and later subscribers are not called.
// After Dispose, Notify still stores the arguments but calls nobody, and Subscribe returns a handle
// that does nothing. Two to four arguments are kept together in an Entry.
template <class... T>
class ReactiveEvent : public IReadOnlyReactiveEvent<T...>, public Engine::IDisposable {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "a reactive event carries one to four arguments");

public:
    using Delivered = typename IReadOnlyReactiveEvent<T...>::Delivered;

    ReactiveEvent() = default;
    explicit ReactiveEvent(const T&... args)
        : _property(Pack(args...)) {}

    void Notify(const T&... args) {
        if constexpr (sizeof...(T) == 1)
            _property.SetValueAndForceNotify(args...);
        else
            _property.SetValueAndForceNotify(Delivered{args...});
    }

    void Dispose() override { _property.Dispose(); }

protected:
    Engine::DisposableHandle Listen(Engine::Subscriber<Delivered> subscriber, int skip,
                                    int take) const override {
        return _property.Subscribe(std::move(subscriber), skip, take);
    }

private:
    static Delivered Pack(const T&... args) {
        if constexpr (sizeof...(T) == 1)
            return Delivered(args...);
        else
            return Delivered{args...};
    }

    Engine::ObservableValue<Delivered> _property;
};

} // namespace Vessik::Reactive
