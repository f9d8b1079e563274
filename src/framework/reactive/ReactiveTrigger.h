#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/Subject.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

namespace Vessik::Reactive {

// An argument-less event that remembers nothing: Notify reaches the subscribers present at that
// moment, synchronously and in subscription order. A disposed trigger refuses further use: Notify
// and Subscribe throw Engine::ObjectDisposedError.
class ReactiveTrigger : public IReadOnlyReactiveTrigger, public Engine::IDisposable {
public:
    ReactiveTrigger() = default;

    Engine::DisposableHandle Subscribe(Action action) const override;
    void Notify();
    void Dispose() override;

private:
    Engine::Subject<bool> _subject;
};

} // namespace Vessik::Reactive
