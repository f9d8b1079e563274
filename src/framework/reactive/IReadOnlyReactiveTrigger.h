#pragma once

#include "engine/reactive/IDisposable.h"

#include <functional>

namespace Vessik::Reactive {

// The listening side of a ReactiveTrigger.
class IReadOnlyReactiveTrigger {
public:
    using Action = std::function<void()>;

    virtual ~IReadOnlyReactiveTrigger() = default;

    // Called on every later Notify; nothing is delivered at subscription.
    virtual Engine::DisposableHandle Subscribe(Action action) const = 0;
};

} // namespace Vessik::Reactive
