/*
 * Runs an action at once or hands it to an engine timer, depending on whether the delay is
 * positive; the float overload converts its seconds and forwards.
 */
#include "framework/reactive/ReactiveExtensions.h"

#include "engine/reactive/Observable.h"

namespace Vessik::Reactive {

Engine::DisposableHandle ReactiveExtensions::DelayedCall(std::function<void()> action, float delaySec) {
    return DelayedCall(std::move(action), std::chrono::duration<double>(delaySec));
}

Engine::DisposableHandle ReactiveExtensions::DelayedCall(std::function<void()> action,
                                                         std::chrono::duration<double> delay) {
    if (delay.count() <= 0.0) {
        if (action)
            action();
        return nullptr;
    }
    return Engine::Observable::Timer(delay.count(), [action = std::move(action)] {
        // A null action is checked when the timer fires, not when it is set.
        if (action)
            action();
    });
}

} // namespace Vessik::Reactive
