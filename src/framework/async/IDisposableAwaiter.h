#pragma once

#include "engine/reactive/IDisposable.h"
#include "framework/async/IAwaiter.h"

namespace Vessik::Extensions::Async {

// An awaiter whose Dispose drops the continuations registered on it: they are no longer run.
class IDisposableAwaiter : public IAwaiter, public Engine::IDisposable {};

} // namespace Vessik::Extensions::Async
