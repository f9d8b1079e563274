// The sound's costs. Mix32Voices: one device block of 512 frames at 48 kHz stereo with all 32 voices
// sounding (the bundled pack's sounds, restarted as they end); ns_per_frame is the cost of one sample
// frame (real-time mixing takes ns_per_frame × 48000 / 1e9 of one core), allocs_per_block should be 0.
// BakePack: baking every recipe of the bundled pack at start-up.
#include "audio/Mixer.h"
#include "audio/SoundBank.h"
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "game/GameComponents.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 512;

std::vector<Audio::SoundRecipe> PackRecipes() {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    auto pack = Content::LoadPack(SPOTFIGHT_CONTENT_DIR);
    if (!pack.Ok())
        throw std::runtime_error("the bundled pack does not load");
    return pack.value->Sounds().recipes;
}

void Mix32Voices(benchmark::State& state) {
    const Audio::SoundBank bank(PackRecipes(), kRate);
    Audio::Mixer mixer(bank, kRate);
    std::vector<float> out(2 * kBlock);
    std::size_t next = 0;
    auto fill = [&] {
        while (mixer.ActiveVoices() < static_cast<int>(Audio::Mixer::kVoiceCount)) {
            for (std::size_t i = mixer.ActiveVoices(); i < Audio::Mixer::kVoiceCount; ++i)
                mixer.Play(next++ % bank.Count());
            mixer.Mix(out.data(), 1);
        }
    };
    fill();
    long voices = 0;
    AllocationCounter::Scope scope;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        mixer.Mix(out.data(), kBlock);
        voices += mixer.ActiveVoices();
        benchmark::DoNotOptimize(out.data());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_block"] = benchmark::Counter(static_cast<double>(scope.Count()) / iterations);
    state.counters["voices"] = static_cast<double>(voices) / iterations;
    state.counters["ns_per_frame"] = benchmark::Counter(
        static_cast<double>(kBlock) * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kBlock));
}

BENCHMARK(Mix32Voices)->Unit(benchmark::kMicrosecond);

void BakePack(benchmark::State& state) {
    const std::vector<Audio::SoundRecipe> recipes = PackRecipes();
    std::size_t samples = 0;
    for (auto _ : state) {
        const Audio::SoundBank bank(recipes, kRate);
        samples = 0;
        for (std::size_t i = 0; i < bank.Count(); ++i)
            samples += bank.Sound(i).samples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["sounds"] = static_cast<double>(recipes.size());
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / kRate;
}

BENCHMARK(BakePack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
