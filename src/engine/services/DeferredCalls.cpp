#include "engine/services/DeferredCalls.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"

#include <algorithm>

namespace Engine {

void DeferredCalls::Post(double realSeconds, std::function<void()> action) {
    auto call = std::make_unique<Call>();
    Call* raw = call.get();
    raw->action = std::move(action);
    raw->postedInFrame = Time::FrameCount();
    calls_.push_back(std::move(call));
    raw->timer = Observable::Timer(
        realSeconds, [this, raw] { Due(raw); }, Clock::Real);
}

void DeferredCalls::Due(Call* call) {
    // A timer posted from inside a frame's timers can come due in that same frame; it waits for the next.
    if (Time::FrameCount() > call->postedInFrame) {
        Run(call);
        return;
    }
    call->nextFrame = Runtime::Current().EveryUpdate([this, call] { Run(call); });
}

void DeferredCalls::Run(Call* call) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [call](const auto& c) { return c.get() == call; });
    if (it == calls_.end())
        return;
    std::function<void()> action = std::move(call->action);
    if (call->nextFrame)
        call->nextFrame->Dispose();
    calls_.erase(it);
    if (action)
        action();
}

void DeferredCalls::CancelAll() {
    // Taken out first: disposing may release actions whose destruction must not see a half-cleared list.
    auto calls = std::move(calls_);
    calls_.clear();
    for (auto& call : calls) {
        if (call->timer)
            call->timer->Dispose();
        if (call->nextFrame)
            call->nextFrame->Dispose();
    }
}

} // namespace Engine
