#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/SubscriberList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

// One event of an outside service: handlers are called in the order they subscribed, synchronously,
// until their handle is disposed. Raising allocates nothing.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    DisposableHandle Subscribe(Handler handler) const { return handlers_->Add(std::move(handler)); }
    void Raise(const Args&... args) const { handlers_->Deliver(args...); }
    std::size_t SubscriberCount() const { return handlers_->Count(); }

private:
    typename SubscriberList<Args...>::Ptr handlers_ = SubscriberList<Args...>::Make();
};

} // namespace Engine
