/*
 * Keeps one heap of timers per clock and runs those whose time has come, earliest first and in
 * order of creation when due together. Due times are measured from the readings last given to
 * SetNow.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace Engine {

namespace {
// Frame times add up in binary fractions; a timer due at 0.5 s must run on frame 30 at 60 fps.
constexpr double kDueTolerance = 1e-6;
} // namespace

DisposableHandle Scheduler::After(double seconds, std::function<void()> action, Clock clock) {
    auto node = std::make_shared<Node>(std::move(action));
    auto& queue = clock == Clock::Scaled ? scaled_ : real_;
    const double now = clock == Clock::Scaled ? gameNow_ : realNow_;
    queue.push_back(Entry{now + std::max(0.0, seconds), nextSequence_++, node});
    std::push_heap(queue.begin(), queue.end(), Later{});
    return node;
}

void Scheduler::RunQueue(std::vector<Entry>& queue, double now) {
    while (!queue.empty() && queue.front().due <= now + kDueTolerance) {
        std::pop_heap(queue.begin(), queue.end(), Later{});
        std::shared_ptr<Node> node = std::move(queue.back().node);
        queue.pop_back();
        // Cancelled timers stay in the heap until due and are dropped here.
        if (node->cancelled || !node->action)
            continue;
        // Moved out and marked done before the call, so that disposing the handle inside the
        // action cannot destroy the function while it runs.
        auto action = std::move(node->action);
        node->cancelled = true;
        action();
    }
}

void Scheduler::RunDue(double gameTime, double realTime) {
    SetNow(gameTime, realTime);
    RunQueue(scaled_, gameTime);
    RunQueue(real_, realTime);
}

void Scheduler::Clear() {
    scaled_.clear();
    real_.clear();
}

} // namespace Engine
