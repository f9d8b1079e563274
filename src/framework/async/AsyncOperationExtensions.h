#pragma once

#include "framework/async/DisposableAwaiter.h"
#include "framework/async/IAwaiter.h"
#include "framework/async/IAwaiterT.h"
#include "framework/async/IDisposableAwaiter.h"
#include "framework/async/IDisposableAwaiterT.h"
#include "framework/async/Task.h"
#include "framework/async/TaskT.h"

#include <functional>
#include <memory>

namespace Vessik::Extensions::Async {

// Disposable wrappers for asynchronous operations, and main-thread dispatch. A null awaiter or an
// empty task gives a null wrapper.
class AsyncOperationExtensions {
public:
    static std::shared_ptr<IDisposableAwaiter> AsDisposable(std::shared_ptr<IAwaiter> awaiter) {
        if (!awaiter)
            return nullptr;
        return DisposableAwaiter<IDisposableAwaiter, std::shared_ptr<IAwaiter>>::Wrap(std::move(awaiter));
    }

    template <class T>
    static std::shared_ptr<IDisposableAwaiterT<T>> AsDisposable(std::shared_ptr<IAwaiterT<T>> awaiter) {
        if (!awaiter)
            return nullptr;
        return DisposableAwaiter<IDisposableAwaiterT<T>, std::shared_ptr<IAwaiterT<T>>>::Wrap(
            std::move(awaiter));
    }

    static std::shared_ptr<IDisposableAwaiter> AsDisposable(const Task& task) {
        if (!task)
            return nullptr;
        return DisposableAwaiter<IDisposableAwaiter, Task>::Wrap(task);
    }

    template <class T>
    static std::shared_ptr<IDisposableAwaiterT<T>> AsDisposable(const TaskT<T>& task) {
        if (!task)
            return nullptr;
        return DisposableAwaiter<IDisposableAwaiterT<T>, TaskT<T>>::Wrap(task);
    }

    // Runs `action` at once when called on the main thread, otherwise posts it to MainThreadQueue.
    static void TryInvokeOnMainThreadOrSchedule(std::function<void()> action) {
        MainThreadQueue::InvokeOrPost(std::move(action));
    }
};

} // namespace Vessik::Extensions::Async
