#pragma once

#include <cstddef>
#include <functional>

namespace Vessik::Extensions::Async {

// Work posted from any thread for the main thread, run when the frame loop drains the queue (once
// per frame). The main thread is the one that called BindToCurrentThread, or else the first thread
// that asked IsMainThread or drained the queue; the app binds it at start-up so that a worker can
// never be taken for it.
class MainThreadQueue {
public:
    static void BindToCurrentThread();
    static bool IsMainThread();

    // Thread-safe; the action runs on the main thread at the next Drain.
    static void Post(std::function<void()> action);

    // Runs `action` at once on the main thread, otherwise posts it.
    static void InvokeOrPost(std::function<void()> action);

    // Main thread only. Runs what was queued when the call began, in posting order, and returns how
    // many actions ran; actions posted meanwhile wait for the next call. If an action fails, the
    // failure propagates and the actions after it stay queued. An empty queue allocates nothing.
    static std::size_t Drain();

    static std::size_t PendingCount();
};

} // namespace Vessik::Extensions::Async
