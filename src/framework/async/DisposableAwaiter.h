#pragma once

#include "framework/async/MainThreadQueue.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vessik::Extensions::Async {

// Wraps an operation (an awaiter handle or a task) as a disposable awaiter. The operation's
// completion reaches the wrapper's continuations on the main thread; disposing the wrapper drops
// them. The wrapper keeps the operation alive; the operation only holds a weak link back, so a
// wrapper released early is simply not told.
//
// Interface is IDisposableAwaiter or IDisposableAwaiterT<T>; Source is a shared pointer to an
// awaiter, a Task or a TaskT<T>, with a matching result type.
template <class Interface, class Source>
class DisposableAwaiter final : public Interface,
                                public std::enable_shared_from_this<DisposableAwaiter<Interface, Source>> {
    struct PassKey {};

public:
    using Result = typename Interface::ResultType;

    static std::shared_ptr<DisposableAwaiter> Wrap(Source source) {
        auto awaiter = std::make_shared<DisposableAwaiter>(PassKey{}, std::move(source));
        std::weak_ptr<DisposableAwaiter> weak = awaiter;
        Access(awaiter->source_).OnCompleted([weak] {
            MainThreadQueue::InvokeOrPost([weak] {
                if (auto self = weak.lock())
                    self->Forward();
            });
        });
        return awaiter;
    }

    DisposableAwaiter(PassKey, Source source)
        : source_(std::move(source)) {}

    bool IsCompleted() const override { return Access(source_).IsCompleted(); }
    Result GetResult() override { return Access(source_).GetResult(); }

    void OnCompleted(std::function<void()> continuation) override {
        if (disposed_ || !continuation)
            return;
        if (forwarded_) {
            continuation();
            return;
        }
        continuations_.push_back(std::move(continuation));
    }

    void Dispose() override {
        disposed_ = true;
        std::vector<std::function<void()>> dropped;
        dropped.swap(continuations_);
    }

private:
    static decltype(auto) Access(const Source& source) {
        if constexpr (requires { *source; })
            return *source;
        else
            return source;
    }

    void Forward() {
        if (forwarded_)
            return;
        forwarded_ = true;
        std::vector<std::function<void()>> continuations;
        continuations.swap(continuations_);
        for (auto& continuation : continuations) {
            if (disposed_)
                break;
            continuation();
        }
    }

    Source source_;
    bool forwarded_ = false;
    bool disposed_ = false;
    std::vector<std::function<void()>> continuations_;
};

} // namespace Vessik::Extensions::Async
