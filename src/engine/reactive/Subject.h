#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ObjectDisposedError.h"
#include "engine/reactive/SubscriberList.h"

#include <memory>
#include <utility>

namespace Engine {

// A broadcast subject: no current value; each value goes to the subscribers present at that moment.
// A disposed subject refuses further use.
template <class T>
class Subject final : public IDisposable {
public:
    using Action = typename SubscriberList<T>::Action;

    void OnNext(const T& value) {
        ThrowIfDisposed();
        if (subscribers_)
            subscribers_->Deliver(value);
    }

    DisposableHandle Subscribe(Subscriber<T> action, int take = 0) const {
        ThrowIfDisposed();
        if (!subscribers_)
            subscribers_ = SubscriberList<T>::Make();
        return subscribers_->Add(std::move(action), 0, take);
    }

    void Dispose() override {
        if (disposed_)
            return;
        disposed_ = true;
        if (subscribers_)
            subscribers_->EndAll();
    }

    bool IsDisposed() const { return disposed_; }
    std::size_t SubscriberCount() const { return subscribers_ ? subscribers_->Count() : 0; }

private:
    void ThrowIfDisposed() const {
        if (disposed_)
            throw ObjectDisposedError("Subject");
    }

    bool disposed_ = false;
    // Made by the first subscription: many subjects are never listened to.
    mutable typename SubscriberList<T>::Ptr subscribers_;
};

} // namespace Engine
