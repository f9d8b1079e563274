// The cost of delivering an event: the framework's events and triggers against two signal libraries
// doing the same work, and a plain vector of std::function as the floor. Every subscriber adds the
// argument to a counter. Counters: allocs_per_notify (should be 0), per_subscriber = time to reach
// one subscriber, items_per_second = subscribers reached per second. BM_EndSubscriptions: the cost
// of ending one subscription of N, outside a delivery, oldest first.
//
// Two shapes: the own one (every subscriber adds to one counter the benchmark holds by reference)
// and the outside one (BM_Outside*: a fresh signal made for each size, each subscriber a lambda that
// captures a pointer to a counter of its own), for this framework, both signal libraries and the
// std::function vector.
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#if SPOTFIGHT_HAVE_SIGNALS2
#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/signals2/signal_type.hpp>
#endif
#if SPOTFIGHT_HAVE_SIGCXX
#include <sigc++/sigc++.h>
#endif

namespace {

// Times how long one notification takes to reach N subscribers, N being the benchmark's argument.
// Benchmarks of the first shape connect their subscribers themselves and hand a notify lambda to
// Measure, which runs the timed loop and sets the counters. Those of the second go through
// MeasureOutside, which makes counters and subscribers and then calls Measure as well, so
// subscribing stays off the clock in both. Ending subscriptions needs a loop of its own, because
// every iteration uses up its subscriptions and has to make new ones.
struct Spot {
    int id;
};

// Runs `notify` once per iteration and reports allocations per call and subscribers per second.
template <class Notify>
void Measure(benchmark::State& state, const Notify& notify) {
    const auto subscribers = state.range(0);
    // Opened after the caller has subscribed, so the allocations of subscribing stay out of the
    // count.
    AllocationCounter::Scope scope;
    for (auto _ : state)
        notify();
    state.counters["allocs_per_notify"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * subscribers);
    // Rate with invert gives elapsed time divided by deliveries: 1,000 iterations over 100
    // subscribers in 1 ms is 1e-3 / 100,000, or 10 ns a subscriber.
    state.counters["per_subscriber"] =
        benchmark::Counter(static_cast<double>(state.iterations() * subscribers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EndSubscriptions(benchmark::State& state) {
    const auto subscribers = static_cast<std::size_t>(state.range(0));
    long total = 0;
    std::vector<Engine::DisposableHandle> handles;
    // Room for the handles is taken once; clear() keeps the capacity, so later iterations refill
    // the vector without growing it.
    handles.reserve(subscribers);
    for (auto _ : state) {
        state.PauseTiming();
        Vessik::Reactive::ReactiveEvent<int> event;
        for (std::size_t i = 0; i < subscribers; ++i)
            handles.push_back(event.SubscribeWithSkip([&total](int v) { total += v; }));
        state.ResumeTiming();
        for (auto& handle : handles)
            handle->Dispose();
        // The handles are released off the clock and while their event still exists, since the
        // event leaves scope only at the end of the iteration.
        state.PauseTiming();
        handles.clear();
        state.ResumeTiming();
    }
    // Divides by subscriptions ended rather than by iterations, so the figures for 100 and 10,000
    // subscribers can be read side by side.
    state.counters["per_end"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(subscribers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(total);
}

// N indirect calls in a row, with no handles, no locking and no way to end a subscription; what
// the others take beyond this is the price of what they add.
void BM_FunctionVector(benchmark::State& state) {
    long total = 0;
    std::vector<std::function<void(const int&)>> slots;
    for (int i = 0; i < state.range(0); ++i)
        slots.emplace_back([&total](const int& v) { total += v; });
    Measure(state, [&] {
        for (const auto& slot : slots)
            slot(1);
    });
    // Makes the sum count as used, so the compiler cannot drop the additions.
    benchmark::DoNotOptimize(total);
}

// The order of the locals matters: on return the handles go first, then the event, and last the
// counter that the lambdas refer to.
void BM_ReactiveEventInt(benchmark::State& state) {
    long total = 0;
    Vessik::Reactive::ReactiveEvent<int> event;
    std::vector<Engine::DisposableHandle> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(event.SubscribeWithSkip([&total](int v) { total += v; }));
    Measure(state, [&] { event.Notify(1); });
    benchmark::DoNotOptimize(total);
}

// Delivers two arguments, one of them a pointer. won is true and the id is 1, so each subscriber
// adds 1 as in the int case, and its extra work is the test and the load through the pointer.
void BM_ReactiveEventBoolSpot(benchmark::State& state) {
    long total = 0;
    Spot spot{1};
    Vessik::Reactive::ReactiveEvent<bool, const Spot*> event;
    std::vector<Engine::DisposableHandle> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(
            event.SubscribeWithSkip([&total](bool won, const Spot* s) { total += won ? s->id : 0; }));
    Measure(state, [&] { event.Notify(true, &spot); });
    benchmark::DoNotOptimize(total);
}

void BM_ReactiveTrigger(benchmark::State& state) {
    long total = 0;
    Vessik::Reactive::ReactiveTrigger trigger;
    std::vector<Engine::DisposableHandle> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(trigger.Subscribe([&total] { ++total; }));
    Measure(state, [&] { trigger.Notify(); });
    benchmark::DoNotOptimize(total);
}

#if SPOTFIGHT_HAVE_SIGNALS2
// The signal type is a parameter so that the locking and the non-locking signal run the same body.
// The connection returned by connect can be dropped: destroying a plain Boost connection does not
// disconnect the slot, which stays until the signal goes.
template <class Signal>
void Signals2Int(benchmark::State& state) {
    long total = 0;
    Signal signal;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&total](int v) { total += v; });
    Measure(state, [&] { signal(1); });
    benchmark::DoNotOptimize(total);
}

template <class Signal>
void Signals2Void(benchmark::State& state) {
    long total = 0;
    Signal signal;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&total] { ++total; });
    Measure(state, [&] { signal(); });
    benchmark::DoNotOptimize(total);
}

// Sets the mutex by keyword and leaves the signal's other parameters at their defaults.
// dummy_mutex locks nothing, so such a signal must stay on one thread, as it does here.
template <class Signature>
using SingleThreadedSignal = typename boost::signals2::signal_type<
    Signature, boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

void BM_Signals2Int(benchmark::State& state) {
    Signals2Int<boost::signals2::signal<void(int)>>(state);
}
// Differs from the benchmark above only in the mutex type, so the gap between the two is the cost
// of locking.
void BM_Signals2IntNoLock(benchmark::State& state) {
    Signals2Int<SingleThreadedSignal<void(int)>>(state);
}
void BM_Signals2Void(benchmark::State& state) {
    Signals2Void<boost::signals2::signal<void()>>(state);
}
void BM_Signals2VoidNoLock(benchmark::State& state) {
    Signals2Void<SingleThreadedSignal<void()>>(state);
}
#endif

#if SPOTFIGHT_HAVE_SIGCXX
// Dropping the returned connection leaves the slot connected in libsigc++ too, so no handles are
// kept.
void BM_SigcxxInt(benchmark::State& state) {
    long total = 0;
    sigc::signal<void(int)> signal;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&total](int v) { total += v; });
    Measure(state, [&] { signal.emit(1); });
    benchmark::DoNotOptimize(total);
}

void BM_SigcxxVoid(benchmark::State& state) {
    long total = 0;
    sigc::signal<void()> signal;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&total] { ++total; });
    Measure(state, [&] { signal.emit(); });
    benchmark::DoNotOptimize(total);
}
#endif

// The outside shape: a fresh signal for the size, subscribers capturing a pointer each.
struct Counter {
    // Written by a single subscriber, so a delivery to N subscribers touches N counters instead of
    // one shared sum.
    long hits = 0;
};

// connect is called once per subscriber, before the timed loop, and must keep the action it is
// given. The counters die when this returns while the caller's signal still holds pointers to
// them, so the caller must not notify afterwards.
template <class Connect, class Notify>
void MeasureOutside(benchmark::State& state, const Connect& connect, const Notify& notify) {
    // Sized once and never resized: growing it would move the counters and leave the captured
    // pointers dangling.
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (auto& counter : counters) {
        Counter* target = &counter;
        connect([target](int v) { target->hits += v; });
    }
    Measure(state, notify);
    benchmark::DoNotOptimize(counters.data());
}

// The vector sits behind a unique_ptr like the signals of the other outside benchmarks, so all of
// them reach their slots through the same extra indirection.
void BM_OutsideFunctionVector(benchmark::State& state) {
    auto slots = std::make_unique<std::vector<std::function<void(int)>>>();
    MeasureOutside(
        state, [&](auto action) { slots->emplace_back(action); },
        [&] {
            for (const auto& slot : *slots)
                slot(1);
        });
}

void BM_OutsideReactiveEvent(benchmark::State& state) {
    auto event = std::make_unique<Vessik::Reactive::ReactiveEvent<int>>();
    std::vector<Engine::DisposableHandle> handles;
    MeasureOutside(
        state, [&](auto action) { handles.push_back(event->SubscribeWithSkip(action)); },
        [&] { event->Notify(1); });
}

#if SPOTFIGHT_HAVE_SIGNALS2
void BM_OutsideSignals2(benchmark::State& state) {
    auto signal = std::make_unique<boost::signals2::signal<void(int)>>();
    MeasureOutside(
        state, [&](auto action) { signal->connect(action); }, [&] { (*signal)(1); });
}
#endif

#if SPOTFIGHT_HAVE_SIGCXX
void BM_OutsideSigcxx(benchmark::State& state) {
    auto signal = std::make_unique<sigc::signal<void(int)>>();
    MeasureOutside(
        state, [&](auto action) { signal->connect(action); }, [&] { signal->emit(1); });
}
#endif

} // namespace

// Starts with an arrow because it is pasted straight after BENCHMARK(...); each use registers four
// runs, whose sizes arrive as state.range(0).
#define SUBSCRIBERS ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)

// Each size is ten times the last, so a flat per_end means that ending one subscription does not
// depend on how many there are, while a tenfold rise means that it scans them.
BENCHMARK(BM_EndSubscriptions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_FunctionVector) SUBSCRIBERS;
BENCHMARK(BM_ReactiveEventInt) SUBSCRIBERS;
BENCHMARK(BM_ReactiveEventBoolSpot) SUBSCRIBERS;
BENCHMARK(BM_ReactiveTrigger) SUBSCRIBERS;
#if SPOTFIGHT_HAVE_SIGNALS2
BENCHMARK(BM_Signals2Int) SUBSCRIBERS;
BENCHMARK(BM_Signals2IntNoLock) SUBSCRIBERS;
BENCHMARK(BM_Signals2Void) SUBSCRIBERS;
BENCHMARK(BM_Signals2VoidNoLock) SUBSCRIBERS;
#endif
#if SPOTFIGHT_HAVE_SIGCXX
BENCHMARK(BM_SigcxxInt) SUBSCRIBERS;
BENCHMARK(BM_SigcxxVoid) SUBSCRIBERS;
#endif

BENCHMARK(BM_OutsideFunctionVector) SUBSCRIBERS;
BENCHMARK(BM_OutsideReactiveEvent) SUBSCRIBERS;
#if SPOTFIGHT_HAVE_SIGNALS2
BENCHMARK(BM_OutsideSignals2) SUBSCRIBERS;
#endif
#if SPOTFIGHT_HAVE_SIGCXX
BENCHMARK(BM_OutsideSigcxx) SUBSCRIBERS;
#endif

BENCHMARK_MAIN();
