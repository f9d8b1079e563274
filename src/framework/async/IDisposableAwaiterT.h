#pragma once

#include "engine/reactive/IDisposable.h"
#include "framework/async/IAwaiterT.h"

namespace Vessik::Extensions::Async {

// A typed awaiter whose Dispose drops the continuations registered on it.
template <class T>
class IDisposableAwaiterT : public IAwaiterT<T>, public Engine::IDisposable {};

} // namespace Vessik::Extensions::Async
