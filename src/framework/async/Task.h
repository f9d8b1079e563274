#pragma once

#include "framework/async/TaskState.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

namespace Vessik::Extensions::Async {

// An asynchronous operation without a result. A default-constructed task is empty (no operation);
// Create() makes a pending one that the code doing the work completes, from any thread. Copies share
// the same operation.
class Task {
public:
    using ResultType = void;

    Task() = default;

    static Task Create() { return Task(std::make_shared<TaskState<std::monostate>>()); }
    static Task FromResult() {
        Task task = Create();
        task.TrySetResult();
        return task;
    }

    explicit operator bool() const { return state_ != nullptr; }

    bool IsCompleted() const { return State().IsCompleted(); }
    void GetResult() const { State().GetResult(); }
    void OnCompleted(std::function<void()> continuation) const {
        State().OnCompleted(std::move(continuation));
    }

    // False when the task had already completed.
    bool TrySetResult() const { return State().TrySetResult(std::monostate{}); }
    bool TrySetException(std::exception_ptr error) const { return State().TrySetException(std::move(error)); }

private:
    explicit Task(std::shared_ptr<TaskState<std::monostate>> state)
        : state_(std::move(state)) {}

    TaskState<std::monostate>& State() const {
        if (!state_)
            throw std::logic_error("Task: the task is empty");
        return *state_;
    }

    std::shared_ptr<TaskState<std::monostate>> state_;
};

} // namespace Vessik::Extensions::Async
