/*
 * Checks how completions travel from awaiters and tasks to their continuations, across threads and
 * through owners that may already be gone. Work finished on the main thread runs its continuations
 * at once, while work finished on another thread is posted to MainThreadQueue and waits for Drain.
 * AsDisposable wraps a source so that a listener can be cut off, and KeepOperation makes an owner
 * hold such a wrapper until the source completes or the owner is disposed. The queue is shared by
 * the whole process, so the fixture binds it to the test's thread first and drains it before and
 * after each test.
 */
#include "engine/log/LogCapture.h"
#include "framework/BaseDisposable.h"
#include "framework/async/AsyncOperationExtensions.h"
#include "framework/async/MainThreadQueue.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Vessik::Extensions::Async;

// An awaiter completed by hand, like an engine request would be.
class ManualAwaiter final : public IAwaiter {
public:
    bool IsCompleted() const override { return completed_; }
    void GetResult() override {}
    void OnCompleted(std::function<void()> continuation) override {
        if (completed_)
            continuation();
        else
            continuations_.push_back(std::move(continuation));
    }
    void Complete() {
        // The flag is set before the loop so that a continuation registered from inside another
        // one runs at once. Otherwise it would be appended to the vector being walked and could
        // invalidate the iteration.
        completed_ = true;
        for (auto& c : continuations_)
            c();
        // Clearing the list means a second Complete runs nothing again.
        continuations_.clear();
    }

private:
    bool completed_ = false;
    std::vector<std::function<void()>> continuations_;
};

// Makes KeepOperation callable from the tests.
class Keeper final : public Vessik::Framework::BaseDisposable {
public:
    using BaseDisposable::KeepOperation;
};

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::BindToCurrentThread();
        // Leftover actions are run here, not discarded, so that the counts in the test start from
        // an empty queue.
        MainThreadQueue::Drain();
    }
    void TearDown() override { MainThreadQueue::Drain(); }

    // Joining before returning lets the work capture locals by reference and makes its effects
    // visible to the checks that follow. An exception escaping the work would end the process.
    static void OnWorker(const std::function<void()>& work) {
        std::thread worker(work);
        worker.join();
    }
};

TEST_F(AsyncTest, QueueRunsOnTheMainThreadWhatOtherThreadsPost) {
    std::vector<std::string> calls;
    AsyncOperationExtensions::TryInvokeOnMainThreadOrSchedule([&] { calls.push_back("main"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"main"})) << "on the main thread it runs at once";

    OnWorker([&] {
        EXPECT_FALSE(MainThreadQueue::IsMainThread());
        AsyncOperationExtensions::TryInvokeOnMainThreadOrSchedule([&] {
            EXPECT_TRUE(MainThreadQueue::IsMainThread());
            calls.push_back("posted");
            // Posting from inside a drain must not extend that drain: the first Drain below
            // returns 1 and leaves this action for the second. An action that keeps reposting
            // itself therefore cannot hold up a frame.
            MainThreadQueue::Post([&] { calls.push_back("next frame"); });
        });
    });
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"main", "posted"})) << "what is posted meanwhile waits";
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(calls.back(), "next frame");

    AllocationCounter::Scope scope;
    EXPECT_EQ(MainThreadQueue::Drain(), 0u);
    EXPECT_EQ(scope.Count(), 0u) << "an empty drain allocates nothing";
}

TEST_F(AsyncTest, FailingPostedActionKeepsTheRestQueued) {
    std::vector<int> calls;
    MainThreadQueue::Post([&] { calls.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("posted work failed"); });
    MainThreadQueue::Post([&] { calls.push_back(3); });
    EXPECT_THROW(MainThreadQueue::Drain(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // The failed action has left the queue although it threw, so of three actions one ran, one was
    // lost and one is pending. The next Drain goes on with the third and does not retry the
    // second.
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(AsyncTest, TaskCompletesOnceWithAResultOrAFailure) {
    TaskT<int> task = TaskT<int>::Create();
    EXPECT_FALSE(task.IsCompleted());
    // Asking for a result too early is a usage error and throws; it does not block until the task
    // completes.
    EXPECT_THROW(task.GetResult(), std::logic_error);
    int heard = 0;
    task.OnCompleted([&] { heard = task.GetResult(); });
    EXPECT_TRUE(task.TrySetResult(4));
    // The first result wins: the second attempt reports false and the listener keeps 4.
    EXPECT_FALSE(task.TrySetResult(5));
    EXPECT_EQ(heard, 4);
    bool late = false;
    task.OnCompleted([&] { late = true; });
    EXPECT_TRUE(late) << "a continuation on a completed task runs at once";

    Task failed = Task::Create();
    failed.TrySetException(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
    // A default-constructed task has no state behind it, unlike one from Create, so even asking
    // whether it is completed throws.
    EXPECT_THROW(Task().IsCompleted(), std::logic_error);
}

TEST_F(AsyncTest, DisposableAwaiterForwardsCompletionOnTheMainThreadUntilDisposed) {
    Task task = Task::Create();
    auto kept = AsyncOperationExtensions::AsDisposable(task);
    auto dropped = AsyncOperationExtensions::AsDisposable(task);
    std::vector<std::string> calls;
    kept->OnCompleted([&] {
        EXPECT_TRUE(MainThreadQueue::IsMainThread());
        calls.push_back("kept");
    });
    dropped->OnCompleted([&] { calls.push_back("dropped"); });
    // Disposing one wrapper must not affect the other or the task they share.
    dropped->Dispose();

    OnWorker([&] { task.TrySetResult(); });
    // The task is already completed here, but its completion came from a worker and is waiting in
    // the queue.
    EXPECT_TRUE(calls.empty());
    MainThreadQueue::Drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(kept->IsCompleted());
    EXPECT_NO_THROW(kept->GetResult());

    // Null sources and empty tasks give a null wrapper, not an exception.
    EXPECT_EQ(AsyncOperationExtensions::AsDisposable(std::shared_ptr<IAwaiter>()), nullptr);
    EXPECT_EQ(AsyncOperationExtensions::AsDisposable(TaskT<int>()), nullptr);
}

TEST_F(AsyncTest, ContinuationDisposingItsAwaiterDropsTheRest) {
    auto source = std::make_shared<ManualAwaiter>();
    auto awaiter = AsyncOperationExtensions::AsDisposable(source);
    int calls = 0;
    awaiter->OnCompleted([&] {
        ++calls;
        awaiter->Dispose();
    });
    awaiter->OnCompleted([&] { ++calls; });
    // Complete runs on the main thread, so both continuations would be reached within this call.
    // The first disposes the wrapper, and the count stays at 1, not 2.
    source->Complete();
    EXPECT_EQ(calls, 1);
}

TEST_F(AsyncTest, KeepOperationRefusesNullAndReturnsCompletedAwaitersUntouched) {
    Engine::LogCapture log;
    auto keeper = std::make_shared<Keeper>();
    EXPECT_EQ(keeper->KeepOperation(std::shared_ptr<IAwaiter>()), nullptr);
    EXPECT_EQ(keeper->KeepOperation(Task()), nullptr);
    EXPECT_EQ(keeper->KeepOperation(TaskT<int>()), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>(3, "info: can't keep null operation")));

    auto done = std::make_shared<ManualAwaiter>();
    done->Complete();
    // A completed awaiter comes back as the same pointer, with no wrapper around it.
    EXPECT_EQ(keeper->KeepOperation(done), done);

    // A completed task is wrapped but not kept: the wrapper lives only as long as the caller holds it.
    std::weak_ptr<IAwaiterT<int>> wrapper = keeper->KeepOperation(TaskT<int>::FromResult(9));
    EXPECT_TRUE(wrapper.expired());
}

TEST_F(AsyncTest, KeptOperationLeavesTheOwnerWhenItCompletes) {
    auto keeper = std::make_shared<Keeper>();
    auto source = std::make_shared<ManualAwaiter>();
    // A weak pointer is used so that the owner's hold is the only one keeping the wrapper alive,
    // and expiry shows when the owner lets go.
    std::weak_ptr<IAwaiter> kept = keeper->KeepOperation(source);
    ASSERT_FALSE(kept.expired()) << "the owner holds the pending operation";
    EXPECT_NE(kept.lock(), source);
    source->Complete();
    EXPECT_TRUE(kept.expired());

    TaskT<std::string> task = TaskT<std::string>::Create();
    std::weak_ptr<IAwaiterT<std::string>> keptTask = keeper->KeepOperation(task);
    OnWorker([&] { task.TrySetResult("loaded"); });
    ASSERT_FALSE(keptTask.expired()) << "the completion reaches the owner on the main thread";
    // The result can be read before the drain: the task completes on the worker, and only the
    // owner's release of the wrapper waits for the main thread.
    EXPECT_EQ(keptTask.lock()->GetResult(), "loaded");
    MainThreadQueue::Drain();
    EXPECT_TRUE(keptTask.expired());
}

TEST_F(AsyncTest, PendingOperationIsDisposedWithItsOwner) {
    auto keeper = std::make_shared<Keeper>();
    auto source = std::make_shared<ManualAwaiter>();
    auto kept = keeper->KeepOperation(source);
    bool continued = false;
    kept->OnCompleted([&] { continued = true; });
    keeper->Dispose();
    source->Complete(); // the tracking callback finds no set
    EXPECT_FALSE(continued);

    // An owner released without Dispose: a later completion must not reach it.
    auto released = std::make_shared<Keeper>();
    auto other = std::make_shared<ManualAwaiter>();
    // Holding the wrapper keeps the operation alive after its owner is gone, so the completion
    // callback really runs without one. Nothing is asserted afterwards; the test passes if the
    // call neither crashes nor throws.
    auto held = released->KeepOperation(other);
    released.reset();
    other->Complete();
}

} // namespace
