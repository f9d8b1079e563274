// The cost of one steady frame of the headless engine: a scene of N objects, each with a per-frame
// subscriber bound to it, plus long-running tweens (moves, turns, scales and sequences waiting between
// steps) on a tenth of them, and a spot-style tap check (a raycast on release) when the pointer is
// idle. Counters: allocs_per_frame (should be 0), items_per_second = objects per second.
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Engine;

void SteadyFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool withTweens = state.range(1) != 0;
    Runtime rt;
    long heard = 0;
    for (int i = 0; i < objects; ++i) {
        GameObject* object = rt.scene.CreateGameObject("object");
        object->GetTransform().SetPosition({static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)});
        if (i % 10 == 0)
            object->AddComponent<BoxCollider>();
        AddTo(Observable::EveryUpdate([&heard] { ++heard; }), *object);
        if (withTweens && i % 10 == 0) {
            Transform& t = object->GetTransform();
            // Long enough never to finish while measured (time scale keeps them slow).
            Tweens::MoveTo(t, {0, 10, 0}, 1e6f, Ease::OutFlash);
            Tweens::RotateTo(t, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), 1e6f);
            auto seq = Tweens::Sequence();
            seq->Append(Tweens::ScaleTo(t, {2, 2, 2}, 1e6f));
            seq->AppendCallback([] {});
            seq->AppendInterval(1.0);
        }
    }
    rt.StepFrames(3);
    AllocationCounter::Scope scope;
    for (auto _ : state)
        rt.Step(1.0 / 60.0);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(rt.tweens.ActiveCount());
    state.SetItemsProcessed(state.iterations() * objects);
    benchmark::DoNotOptimize(heard);
}

BENCHMARK(SteadyFrame)->Args({100, 0})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// One release of the pointer over a board: 100 colliders, the buffer of 5 hits.
void RaycastOnRelease(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 100; ++i) {
        GameObject* object = rt.scene.CreateGameObject("spot");
        object->GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f});
        object->AddComponent<BoxCollider>();
    }
    std::vector<RaycastHit> hits(5);
    const Ray ray{{12.0f, 10.0f, -5.0f}, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))};
    AllocationCounter::Scope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::RaycastNonAlloc(ray, hits));
    state.counters["allocs_per_cast"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}

BENCHMARK(RaycastOnRelease)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
