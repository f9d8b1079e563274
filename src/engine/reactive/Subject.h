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
        subscribers_->Deliver(value);
    }

    DisposableHandle Subscribe(Subscriber<T> action, int take = 0) const {
        ThrowIfDisposed();
        return subscribers_->Add(std::move(action), 0, take);
    }

    void Dispose() override {
        if (disposed_)
            return;
        disposed_ = true;
        subscribers_->EndAll();
    }

    bool IsDisposed() const { return disposed_; }
    std::size_t SubscriberCount() const { return subscribers_->Count(); }

private:
    void ThrowIfDisposed() const {
        if (disposed_)
            throw ObjectDisposedError("Subject");
    }

    bool disposed_ = false;
    typename SubscriberList<T>::Ptr subscribers_ = SubscriberList<T>::Make();
};

} // namespace Engine
