/*
 * Holds one outcome, a value or an exception, that can be set once, together with the callbacks
 * waiting for it. TrySetResult and TrySetException both go through Complete, where the first
 * caller wins and later ones get false. OnCompleted queues its callback under the same mutex or,
 * once the outcome is set, runs it at once on the caller's thread.
 */
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vessik::Extensions::Async {

// The completion state shared by a task and everyone holding it. A task may be completed from any
// thread; its continuations run on the completing thread, outside the lock.
template <class R>
class TaskState {
public:
    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return completed_;
    }

    bool TrySetResult(R value) {
        return Complete([&] { result_.emplace(std::move(value)); });
    }

    bool TrySetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("TaskState::TrySetException: the failure is null");
        return Complete([&] { error_ = std::move(error); });
    }

    R GetResult() const {
        std::lock_guard lock(mutex_);
        if (!completed_)
            throw std::logic_error("The task has not completed yet");
        if (error_)
            std::rethrow_exception(error_);
        // Returns a copy and leaves the stored value in place, so the result can be read again.
        return *result_;
    }

    void OnCompleted(std::function<void()> continuation) {
        {
            std::lock_guard lock(mutex_);
            if (!completed_) {
                continuations_.push_back(std::move(continuation));
                return;
            }
        }
        if (continuation)
            continuation();
    }

private:
    template <class Store>
    bool Complete(Store&& store) {
        // The callbacks are swapped out under the lock and run after it, so one of them can call
        // GetResult or OnCompleted here without locking the non-recursive mutex twice.
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (completed_)
                return false;
            store();
            completed_ = true;
            continuations.swap(continuations_);
        }
        for (auto& continuation : continuations)
            if (continuation)
                continuation();
        return true;
    }

    mutable std::mutex mutex_;
    bool completed_ = false;
    std::optional<R> result_;
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
};

} // namespace Vessik::Extensions::Async
