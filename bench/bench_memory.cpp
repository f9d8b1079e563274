// What long sessions and deep scenes cost: heap bytes kept per level the bot plays (flat means 0), and
// the time to build a chain of objects per object (linear building keeps it the same at any depth).
#include "BundledSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "host/GameSession.h"
#include "host/bot/Bot.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

namespace {

double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

void BM_HeapBytesKeptPerLevel(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    double kept = 0.0;
    for (auto _ : state) {
        auto session = OpenBundledSession(state);
        if (!session)
            return;
        // The first levels warm every cache (templates, sceneries, the analytics history's bound).
        Host::Bot(*session, levels / 10).Run();
        const double before = HeapInUse();
        const Host::Bot::Result result = Host::Bot(*session, levels - levels / 10).Run();
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        kept = (HeapInUse() - before) / static_cast<double>(levels - levels / 10);
    }
    state.counters["bytes/level"] = kept;
}
BENCHMARK(BM_HeapBytesKeptPerLevel)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BuildObjectChain(benchmark::State& state) {
    const auto depth = state.range(0);
    for (auto _ : state) {
        Engine::Scene scene(false);
        Engine::Transform* parent = nullptr;
        for (long i = 0; i < depth; ++i) {
            Engine::GameObject* object = scene.CreateGameObject("link", parent);
            object->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
            parent = &object->GetTransform();
        }
        benchmark::DoNotOptimize(parent->Position());
    }
    state.SetItemsProcessed(depth * static_cast<long>(state.iterations()));
}
BENCHMARK(BM_BuildObjectChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
