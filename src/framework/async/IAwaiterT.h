#pragma once

#include <functional>

namespace Vessik::Extensions::Async {

// An awaitable completion with a result of type T. A separate interface from IAwaiter: the two
// differ in the return type of GetResult.
template <class T>
class IAwaiterT {
public:
    using ResultType = T;

    virtual ~IAwaiterT() = default;

    virtual bool IsCompleted() const = 0;
    // The result; rethrows the failure of a failed operation; fails when it has not completed.
    virtual T GetResult() = 0;
    // Runs `continuation` once the operation completes (at once when it already has).
    virtual void OnCompleted(std::function<void()> continuation) = 0;

    IAwaiterT& GetAwaiter() { return *this; }
};

} // namespace Vessik::Extensions::Async
