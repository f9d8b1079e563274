#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEventEntry.h"

#include <functional>
#include <utility>

namespace Vessik::Reactive {

// An event of one to four arguments that remembers its last notification: a plain Subscribe hears
// it at once. Delivery is synchronous, in subscription order, and always notifies (equal arguments
// included); a failing subscriber's failure leaves Notify and later subscribers are not called.
// After Dispose, Notify still stores the arguments but calls nobody, and Subscribe returns a handle
// that does nothing.
//
// This is the form for two to four arguments: they are kept together in an Entry.
template <class... T>
class ReactiveEvent : public IReadOnlyReactiveEvent<T...>, public Engine::IDisposable {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "a reactive event carries one to four arguments");

public:
    using Action = typename IReadOnlyReactiveEvent<T...>::Action;
    using Entry = ReactiveEventEntry<T...>;

    ReactiveEvent() = default;
    explicit ReactiveEvent(const T&... args)
        : _property(Entry{args...}) {}

    Engine::DisposableHandle Subscribe(Action action) const override {
        return _property.Subscribe(Unpack(std::move(action)));
    }
    Engine::DisposableHandle SubscribeWithSkip(Action action) const override {
        return _property.SubscribeSkipCurrent(Unpack(std::move(action)));
    }
    Engine::DisposableHandle SubscribeOnceWithSkip(Action action) const override {
        return _property.Subscribe(Unpack(std::move(action)), 1, 1);
    }

    void Notify(const T&... args) { _property.SetValueAndForceNotify(Entry{args...}); }

    void Dispose() override { _property.Dispose(); }

private:
    using EntryAction = typename Engine::ObservableValue<Entry>::Action;

    // A null action stays null, and the delivery core skips it.
    static EntryAction Unpack(Action action) {
        if (!action)
            return {};
        return [action = std::move(action)](const Entry& entry) { entry.Apply(action); };
    }

    Engine::DisposableHandle Subscripe(EntryAction entry) const {
        return _property.Subscribe(std::move(entry));
    }

    Engine::ObservableValue<Entry> _property;
};

// The one-argument form: subscribers' actions go straight to the value holder.
template <class T>
class ReactiveEvent<T> : public IReadOnlyReactiveEvent<T>, public Engine::IDisposable {
public:
    using Action = typename IReadOnlyReactiveEvent<T>::Action;

    ReactiveEvent() = default;
    explicit ReactiveEvent(const T& init)
        : _property(init) {}

    Engine::DisposableHandle Subscribe(Action action) const override {
        return _property.Subscribe(std::move(action));
    }
    Engine::DisposableHandle SubscribeWithSkip(Action action) const override {
        return _property.SubscribeSkipCurrent(std::move(action));
    }
    Engine::DisposableHandle SubscribeOnceWithSkip(Action action) const override {
        return _property.Subscribe(std::move(action), 1, 1);
    }

    void Notify(const T& obj) { _property.SetValueAndForceNotify(obj); }

    void Dispose() override { _property.Dispose(); }

private:
    Engine::ObservableValue<T> _property;
};

} // namespace Vessik::Reactive
