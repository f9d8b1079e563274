/*
 * Wraps a shared TaskState, so that a result set through one copy of a task can be read through
 * another. The operations pass through State(), which throws on an empty task. The bool conversion
 * looks at the pointer alone and is the way to test for an empty task first.
 */
#pragma once

#include "framework/async/TaskState.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Vessik::Extensions::Async {

// An asynchronous operation with a result of type T; see Task.
template <class T>
class TaskT {
public:
    using ResultType = T;

    TaskT() = default;

    static TaskT Create() { return TaskT(std::make_shared<TaskState<T>>()); }
    static TaskT FromResult(T value) {
        TaskT task = Create();
        task.TrySetResult(std::move(value));
        return task;
    }

    explicit operator bool() const { return state_ != nullptr; }

    bool IsCompleted() const { return State().IsCompleted(); }
    T GetResult() const { return State().GetResult(); }
    void OnCompleted(std::function<void()> continuation) const {
        State().OnCompleted(std::move(continuation));
    }

    // False when the task had already completed.
    bool TrySetResult(T value) const { return State().TrySetResult(std::move(value)); }
    bool TrySetException(std::exception_ptr error) const { return State().TrySetException(std::move(error)); }

private:
    explicit TaskT(std::shared_ptr<TaskState<T>> state)
        : state_(std::move(state)) {}

    // Const covers the pointer, not the state behind it, which is why a const task can still be
    // completed.
    TaskState<T>& State() const {
        if (!state_)
            throw std::logic_error("TaskT: the task is empty");
        return *state_;
    }

    std::shared_ptr<TaskState<T>> state_;
};

} // namespace Vessik::Extensions::Async
