#pragma once

#include "engine/reactive/SubscriberList.h"

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

// The listening side of an observable value: read the current value, subscribe to it.
// A plain subscription hears the current value at once, then every change.
//
// A board holds thousands of values that few listen to, so the list of subscribers is made by the
// first subscription. A settled value (ObservableValue::Settle) changes no more: a subscription hears
// its value once, as any subscription does, and is not kept.
template <class T>
class ReadOnlyObservableValue {
public:
    using Action = typename SubscriberList<T>::Action;

    ReadOnlyObservableValue(const ReadOnlyObservableValue&) = delete;
    ReadOnlyObservableValue& operator=(const ReadOnlyObservableValue&) = delete;

    const T& Value() const { return value_; }
    bool Settled() const { return settled_; }

    // Any callable (or a std::function) binds; it is kept as it is, not wrapped.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T& > DisposableHandle Subscribe(F&& action) const {
        return Subscribe(std::forward<F>(action), 0, 0);
    }
    DisposableHandle Subscribe(Subscriber<T> action) const { return Subscribe(std::move(action), 0, 0); }

    // Hears only the changes after this moment, not the current value.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T& > DisposableHandle SubscribeSkipCurrent(F&& action) const {
        return Subscribe(std::forward<F>(action), 1, 0);
    }
    DisposableHandle SubscribeSkipCurrent(Subscriber<T> action) const {
        return Subscribe(std::move(action), 1, 0);
    }

    // skip: deliveries ignored first (the current value counts as one); take: 0 = no limit.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const T& > DisposableHandle Subscribe(F&& action, int skip, int take) const {
        if (!settled_ || disposed_)
            return Subscribe(Subscriber<T>(std::forward<F>(action)), skip, take);
        if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>) {
            if (!static_cast<bool>(action))
                return EmptyDisposable();
        }
        if (skip == 0) {
            const T current = value_;
            action(current);
        }
        return EmptyDisposable();
    }
    DisposableHandle Subscribe(Subscriber<T> action, int skip, int take) const {
        if (disposed_)
            return EmptyDisposable();
        if (!subscribers_)
            subscribers_ = SubscriberList<T>::Make();
        auto handle = subscribers_->Add(std::move(action), skip, take);
        const T current = value_;
        subscribers_->DeliverToLast(current);
        if (settled_)
            handle->Dispose();
        return settled_ ? EmptyDisposable() : handle;
    }

    std::size_t SubscriberCount() const { return subscribers_ ? subscribers_->Count() : 0; }

protected:
    ReadOnlyObservableValue() = default;
    explicit ReadOnlyObservableValue(T initial)
        : value_(std::move(initial)) {}
    ~ReadOnlyObservableValue() = default;

    T value_{};
    bool disposed_ = false;
    bool settled_ = false;
    // Null until the first subscription.
    mutable typename SubscriberList<T>::Ptr subscribers_;
};

} // namespace Engine
