#pragma once

#include <functional>

namespace Vessik::Extensions::Async {

// An awaitable completion without a result.
class IAwaiter {
public:
    using ResultType = void;

    virtual ~IAwaiter() = default;

    virtual bool IsCompleted() const = 0;
    // Rethrows the failure of a failed operation; fails when the operation has not completed.
    virtual void GetResult() = 0;
    // Runs `continuation` once the operation completes (at once when it already has).
    virtual void OnCompleted(std::function<void()> continuation) = 0;

    IAwaiter& GetAwaiter() { return *this; }
};

} // namespace Vessik::Extensions::Async
