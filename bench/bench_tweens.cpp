// One frame of N running tweens, this engine's tween system beside Tweeny stepping the same linear
// curves over the same values: N = 1k, 10k and 64k, each with float values and with 3-vectors.
// Counter per_tween = time of one tween's step (lower is better); allocs_per_frame should be 0.
//
// BM_*TransformTweens: the same on real transforms, children of one root as a board's pieces are,
// moving their local positions; every frame reads each one's world placement afterwards, as drawing
// does. Tweeny steps its curves and the loop writes the same placements.
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>
#include <tweeny/tweeny.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// Long enough never to end while measured.
constexpr float kSeconds = 1.0e6f;
constexpr float kFrame = 1.0f / 60.0f;
// The integer type matters: Tweeny's step takes an integer as milliseconds but a float as a share
// of the whole duration.
constexpr auto kFrameMs = static_cast<std::int32_t>(16);

// per_tween is the time divided by tweens times frames: 10,000 tweens over 100 frames in 10 ms
// come to 10 ns.
void Report(benchmark::State& state, std::size_t tweens, long allocations) {
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(tweens) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// End values repeat every 100 tweens: index 205 gives 5, or (5, -5, 10) as a vector. Both
// libraries take their targets from here, so they step over the same ranges.
template <class T>
T Target(std::size_t i) {
    const auto f = static_cast<float>(i % 100);
    if constexpr (std::is_same_v<T, float>)
        return f;
    else
        return glm::vec3(f, -f, 2.0f * f);
}

template <class T>
void BM_EngineTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine::Runtime rt;
    // Sized in full before any tween is made, since each tween is set up on an element and growth
    // would move the elements.
    std::vector<T> values(count, T{});
    for (std::size_t i = 0; i < count; ++i)
        Engine::Tweens::To(values[i], Target<T>(i), kSeconds);
    rt.tweens.BeginFrame();
    AllocationCounter::Scope scope;
    for (auto _ : state) {
        rt.tweens.Update(kFrame);
        // Makes the compiler treat memory as read and written here, so the stores of one frame
        // cannot be merged with the next.
        benchmark::ClobberMemory();
    }
    Report(state, count, scope.Count());
    benchmark::DoNotOptimize(values.data());
}

// The unnamed parameter only selects the overload by value type. The duration becomes
// 1,000,000,000 ms, which fits 32 bits and lasts 62.5 million steps of 16 ms.
auto MakeTweeny(std::size_t i, float) {
    return tweeny::from(0.0f)
        .to(Target<float>(i))
        .during(static_cast<std::uint32_t>(kSeconds * 1000.0f))
        .via(tweeny::easing::linear);
}

auto MakeTweeny(std::size_t i, glm::vec3) {
    const glm::vec3 to = Target<glm::vec3>(i);
    return tweeny::from(0.0f, 0.0f, 0.0f)
        .to(to.x, to.y, to.z)
        .during(static_cast<std::uint32_t>(kSeconds * 1000.0f))
        .via(tweeny::easing::linear, tweeny::easing::linear, tweeny::easing::linear);
}

void Store(float& value, float stepped) {
    value = stepped;
}
// A Tweeny tween of several values returns them as an indexable array, while one of a single value
// returns the bare value, hence the two overloads.
template <class Values>
void Store(glm::vec3& value, const Values& stepped) {
    value = glm::vec3(stepped[0], stepped[1], stepped[2]);
}

template <class T>
void BM_TweenyTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<T> values(count, T{});
    using TweenyTween = decltype(MakeTweeny(0, T{}));
    std::vector<TweenyTween> tweens;
    tweens.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        tweens.push_back(MakeTweeny(i, T{}));
    AllocationCounter::Scope scope;
    for (auto _ : state) {
        // Tweeny has no shared update here, so the loop steps each tween and stores its result,
        // making the values land in memory as the engine's do.
        for (std::size_t i = 0; i < count; ++i)
            Store(values[i], tweens[i].step(kFrameMs));
        benchmark::ClobberMemory();
    }
    Report(state, count, scope.Count());
    benchmark::DoNotOptimize(values.data());
}

// N pieces under one root, each moving away from the root's origin.
struct Pieces {
    explicit Pieces(Engine::Runtime& rt, std::size_t count) {
        Engine::Transform& root = rt.scene.CreateGameObject("root")->GetTransform();
        root.SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
        root.ReserveChildren(count);
        transforms.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            transforms.push_back(&rt.scene.CreateGameObject("piece", &root)->GetTransform());
    }
    // What drawing does with every piece.
    float ReadWorld() const {
        float sum = 0.0f;
        for (const Engine::Transform* t : transforms)
            sum += t->LocalToWorldMatrix()[3][0];
        return sum;
    }
    std::vector<Engine::Transform*> transforms;
};

void BM_EngineTransformTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine::Runtime rt;
    Pieces pieces(rt, count);
    for (std::size_t i = 0; i < count; ++i)
        Engine::Tweens::LocalMoveTo(*pieces.transforms[i], Target<glm::vec3>(i), kSeconds);
    rt.tweens.BeginFrame();
    AllocationCounter::Scope scope;
    float sum = 0.0f;
    for (auto _ : state) {
        rt.tweens.Update(kFrame);
        sum += pieces.ReadWorld();
    }
    Report(state, count, scope.Count());
    benchmark::DoNotOptimize(sum);
}

void BM_TweenyTransformTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine::Runtime rt;
    Pieces pieces(rt, count);
    using TweenyTween = decltype(MakeTweeny(0, glm::vec3{}));
    std::vector<TweenyTween> tweens;
    tweens.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        tweens.push_back(MakeTweeny(i, glm::vec3{}));
    AllocationCounter::Scope scope;
    float sum = 0.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto stepped = tweens[i].step(kFrameMs);
            pieces.transforms[i]->SetLocalPosition(glm::vec3(stepped[0], stepped[1], stepped[2]));
        }
        sum += pieces.ReadWorld();
    }
    Report(state, count, scope.Count());
    benchmark::DoNotOptimize(sum);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(65536)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_EngineTweens<float>)->Apply(Sizes);
BENCHMARK(BM_TweenyTweens<float>)->Apply(Sizes);
BENCHMARK(BM_EngineTweens<glm::vec3>)->Apply(Sizes);
BENCHMARK(BM_TweenyTweens<glm::vec3>)->Apply(Sizes);
BENCHMARK(BM_EngineTransformTweens)->Apply(Sizes);
BENCHMARK(BM_TweenyTransformTweens)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
