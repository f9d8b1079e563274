#pragma once

#include "engine/core/Clock.h"
#include "engine/reactive/IDisposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// One-shot timers on the scaled game clock or on real time. A timer runs in the first frame whose
// clock has reached its due time. Disposing the handle before then cancels it.
class Scheduler {
public:
    DisposableHandle After(double seconds, std::function<void()> action, Clock clock = Clock::Scaled);

    // Runs every timer that is due at these clock readings.
    void RunDue(double gameTime, double realTime);

    void SetNow(double gameTime, double realTime) {
        gameNow_ = gameTime;
        realNow_ = realTime;
    }
    std::size_t PendingCount() const { return scaled_.size() + real_.size(); }
    void Clear();

private:
    struct Node final : IDisposable {
        explicit Node(std::function<void()> a)
            : action(std::move(a)) {}
        void Dispose() override {
            cancelled = true;
            action = nullptr;
        }
        std::function<void()> action;
        bool cancelled = false;
    };
    struct Entry {
        double due;
        std::uint64_t sequence;
        std::shared_ptr<Node> node;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    void RunQueue(std::vector<Entry>& queue, double now);

    std::vector<Entry> scaled_;
    std::vector<Entry> real_;
    std::uint64_t nextSequence_ = 0;
    double gameNow_ = 0.0;
    double realNow_ = 0.0;
};

} // namespace Engine
