#pragma once

#include "engine/reactive/IDisposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// How a local service reports back: each call runs on the main thread, on the real-time clock (game
// time may be stopped while an ad shows), in a frame later than the one that posted it, so never inside
// the call that caused it. Calls posted for the same moment run in the order posted. Whatever is still
// pending when this object ends is dropped.
class DeferredCalls {
public:
    DeferredCalls() = default;
    ~DeferredCalls() { CancelAll(); }
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    // Needs a running engine.
    void Post(double realSeconds, std::function<void()> action);
    void CancelAll();
    std::size_t PendingCount() const { return calls_.size(); }

private:
    struct Call {
        std::function<void()> action;
        long postedInFrame = 0;
        DisposableHandle timer;
        DisposableHandle nextFrame;
    };
    void Due(Call* call);
    void Run(Call* call);

    std::vector<std::unique_ptr<Call>> calls_;
};

} // namespace Engine
