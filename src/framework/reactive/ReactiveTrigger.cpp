/*
 * Builds an event without arguments on a Subject<bool>, whose value is a dummy.
 */
#include "framework/reactive/ReactiveTrigger.h"

#include <utility>

namespace Vessik::Reactive {

Engine::DisposableHandle ReactiveTrigger::Subscribe(Action action) const {
    // Wrapping a null action would make a callable that throws when called.
    if (!action)
        return _subject.Subscribe({});
    return _subject.Subscribe([action = std::move(action)](const bool&) { action(); });
}

void ReactiveTrigger::Notify() {
    _subject.OnNext(true);
}

void ReactiveTrigger::Dispose() {
    _subject.Dispose();
}

} // namespace Vessik::Reactive
