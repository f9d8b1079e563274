/*
 * Keeps one process-wide queue through which other threads hand actions to the main thread.
 * InvokeOrPost runs an action at once on the main thread and otherwise stores it until Drain is
 * called. Unless BindToCurrentThread has run, the first thread to call IsMainThread, InvokeOrPost
 * or Drain becomes the main thread.
 */
#include "framework/async/MainThreadQueue.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Vessik::Extensions::Async {

namespace {

struct QueueState {
    std::atomic<std::thread::id> mainThread{};
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

QueueState& State() {
    static QueueState state;
    return state;
}

// A default id stands for no thread, and the exchange succeeds only against that value, so of
// several racing threads exactly one is bound.
void BindIfUnbound(QueueState& state) {
    std::thread::id unbound{};
    state.mainThread.compare_exchange_strong(unbound, std::this_thread::get_id());
}

} // namespace

void MainThreadQueue::BindToCurrentThread() {
    State().mainThread.store(std::this_thread::get_id());
}

bool MainThreadQueue::IsMainThread() {
    QueueState& state = State();
    BindIfUnbound(state);
    return state.mainThread.load() == std::this_thread::get_id();
}

void MainThreadQueue::Post(std::function<void()> action) {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.pending.push_back(std::move(action));
}

void MainThreadQueue::InvokeOrPost(std::function<void()> action) {
    if (IsMainThread()) {
        if (action)
            action();
        return;
    }
    Post(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    QueueState& state = State();
    BindIfUnbound(state);
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(state.mutex);
        if (state.pending.empty())
            return 0;
        // Swapping lets the actions run without the lock, which an action calling Post would
        // otherwise deadlock on. Whatever they post waits for the next Drain.
        batch.swap(state.pending);
    }
    std::size_t next = 0;
    try {
        while (next < batch.size()) {
            std::function<void()> action = std::move(batch[next]);
            // Advanced before the call, so a throwing action is not queued again: if the third of
            // five throws, next is 3 and the last two go back.
            ++next;
            if (action)
                action();
        }
    } catch (...) {
        // What had not run yet goes back to the front, ahead of anything posted meanwhile.
        std::lock_guard lock(state.mutex);
        state.pending.insert(state.pending.begin(), std::make_move_iterator(batch.begin() + next),
                             std::make_move_iterator(batch.end()));
        throw;
    }
    return next;
}

std::size_t MainThreadQueue::PendingCount() {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    return state.pending.size();
}

} // namespace Vessik::Extensions::Async
