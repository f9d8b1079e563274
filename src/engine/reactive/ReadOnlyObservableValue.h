#pragma once

#include "engine/reactive/SubscriberList.h"

#include <memory>
#include <utility>

namespace Engine {

// The listening side of an observable value: read the current value, subscribe to it.
// A plain subscription hears the current value at once, then every change.
template <class T>
class ReadOnlyObservableValue {
public:
    using Action = typename SubscriberList<T>::Action;

    ReadOnlyObservableValue(const ReadOnlyObservableValue&) = delete;
    ReadOnlyObservableValue& operator=(const ReadOnlyObservableValue&) = delete;

    const T& Value() const { return value_; }

    // Any callable (or a std::function) binds; it is kept as it is, not wrapped.
    DisposableHandle Subscribe(Subscriber<T> action) const { return Subscribe(std::move(action), 0, 0); }

    // Hears only the changes after this moment, not the current value.
    DisposableHandle SubscribeSkipCurrent(Subscriber<T> action) const {
        return Subscribe(std::move(action), 1, 0);
    }

    // skip: deliveries ignored first (the current value counts as one); take: 0 = no limit.
    DisposableHandle Subscribe(Subscriber<T> action, int skip, int take) const {
        if (disposed_)
            return EmptyDisposable();
        auto handle = subscribers_->Add(std::move(action), skip, take);
        const T current = value_;
        subscribers_->DeliverToLast(current);
        return handle;
    }

    std::size_t SubscriberCount() const { return subscribers_->Count(); }

protected:
    ReadOnlyObservableValue() = default;
    explicit ReadOnlyObservableValue(T initial)
        : value_(std::move(initial)) {}
    ~ReadOnlyObservableValue() = default;

    T value_{};
    bool disposed_ = false;
    typename SubscriberList<T>::Ptr subscribers_ = SubscriberList<T>::Make();
};

} // namespace Engine
