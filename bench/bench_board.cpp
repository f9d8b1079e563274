// What a board costs as it grows: reading its level file and the pack, building it (first frame and
// PLAY), one tap on a spot, one steady frame, and tearing it down, on square boards of 100, 1,024 and 10,000
// spots (see support/GridLevel.h). The tap lands on a spot the fighter cannot reach, so every frame measured
// is alike: the pointer's release, the shared raycast and every spot's check of it.
#include "content/PackLoader.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/GridLevel.h"
#include "support/TempPath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One session on a generated board; Open loads the level file and the pack.
struct Board {
    std::unique_ptr<Host::GameSession> session;

    explicit Board(int side) {
        Engine::RegisterEngineComponents();
        Game::RegisterGameComponents();
        const auto level = TestSupport::WriteGridLevel(
            TestSupport::TempPath("spotfight_bench_grid_" + std::to_string(side) + ".json"), side);
        Host::SessionOptions options;
        options.contentDir = SPOTFIGHT_CONTENT_DIR;
        options.pack.levelOverrides = {level};
        options.keepLog = false;
        auto pack = Content::LoadPack(options.contentDir, options.pack);
        std::filesystem::remove(level);
        session = std::make_unique<Host::GameSession>(std::move(pack.value), options,
                                                      std::make_unique<Engine::MemoryKeyValueStore>());
    }

    void Play() {
        session->Start();
        std::string error;
        Host::SessionProbe(*session).Press(Host::ScreenButton::Start, error);
        session->Step(60);
    }
};

int Side(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void BM_BoardLoad(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        Board board(Side(state));
        state.SetIterationTime(Since(start));
    }
}

// The first build of a process also pays for the first touch of its memory; later ones reuse what the
// one before gave back. Both are reported besides the mean.
void BM_BoardBuild(benchmark::State& state) {
    double first = 0.0, later = 0.0;
    int builds = 0;
    for (auto _ : state) {
        Board board(Side(state));
        const auto start = Clock::now();
        board.session->Start();
        std::string error;
        Host::SessionProbe(*board.session).Press(Host::ScreenButton::Start, error);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        (builds++ == 0 ? first : later) += seconds;
        state.counters["objects"] = static_cast<double>(Engine::Runtime::Current().scene.LiveObjectCount());
    }
    state.counters["first_ms"] = first * 1e3;
    if (builds > 1)
        state.counters["later_ms"] = later * 1e3 / (builds - 1);
}

void BM_BoardTap(benchmark::State& state) {
    Board board(Side(state));
    board.Play();
    Host::SessionProbe probe(*board.session);
    const int far = Side(state) * Side(state) - 1;
    std::string error;
    for (auto _ : state) {
        const auto start = Clock::now();
        probe.TapSpot(far, error);
        state.SetIterationTime(Since(start));
    }
}

void BM_BoardFrame(benchmark::State& state) {
    Board board(Side(state));
    board.Play();
    for (auto _ : state) {
        const auto start = Clock::now();
        board.session->Step(1);
        state.SetIterationTime(Since(start));
    }
}

void BM_BoardTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(Side(state));
        board->Play();
        state.ResumeTiming();
        const auto start = Clock::now();
        board->session->Stop();
        board.reset();
        state.SetIterationTime(Since(start));
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(32)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void FrameSizes(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BoardLoad)->Apply(Sizes)->Iterations(3);
BENCHMARK(BM_BoardBuild)->Apply(Sizes)->Iterations(5);
BENCHMARK(BM_BoardTap)->Apply(FrameSizes)->Iterations(30);
BENCHMARK(BM_BoardFrame)->Apply(FrameSizes);
BENCHMARK(BM_BoardTeardown)->Apply(Sizes)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
