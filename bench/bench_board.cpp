// What a board costs as it grows: reading its level file and the pack, building it (first frame and
// PLAY) and the heap it keeps a spot, a tap that sends the fighter to a neighbour and the fight that
// follows, one steady frame, and tearing it down, on square boards of 100, 1,024 and 10,000 spots (see
// support/GridLevel.h).
#include "content/PackLoader.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "game/PlayerState.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/GridLevel.h"
#include "support/TempPath.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// Bytes the heap has handed out and not yet taken back (slabs of the pool included).
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The k-th spot of a walk along the rows, right along the first, left along the second, and so on:
// each is a neighbour of the one before, and every spot but the first holds fewer hit points than the
// fighter, who only grows.
int WalkSpot(int side, int k) {
    const int row = k / side;
    const int column = k % side;
    return row * side + (row % 2 == 0 ? column : side - 1 - column);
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
        const double heapBefore = HeapInUse();
        const auto start = Clock::now();
        board.session->Start();
        std::string error;
        Host::SessionProbe(*board.session).Press(Host::ScreenButton::Start, error);
        const double seconds = Since(start);
        state.SetIterationTime(seconds);
        (builds++ == 0 ? first : later) += seconds;
        state.counters["objects"] = static_cast<double>(Engine::Runtime::Current().scene.LiveObjectCount());
        state.counters["bytes_per_spot"] = (HeapInUse() - heapBefore) / (Side(state) * Side(state));
    }
    state.counters["first_ms"] = first * 1e3;
    if (builds > 1)
        state.counters["later_ms"] = later * 1e3 / (builds - 1);
}

// The frame of a tap on the next spot of the walk: the release, the pick, the rules, the fighter set off.
// The run and the fight that follow are timed apart, as the mean frame until the fighter waits again.
void BM_BoardTap(benchmark::State& state) {
    Board board(Side(state));
    board.Play();
    Host::SessionProbe probe(*board.session);
    std::string error;
    int next = 1;
    double fightSeconds = 0.0;
    long fightFrames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        probe.TapSpot(WalkSpot(Side(state), next++), error);
        state.SetIterationTime(Since(start));
        if (board.session->Player() == Game::PlayerState::WAITING) {
            state.SkipWithError("the tap did not send the fighter off");
            break;
        }
        const auto fightStart = Clock::now();
        for (int frame = 0; frame < 600 && board.session->Player() != Game::PlayerState::WAITING; ++frame) {
            board.session->Step(1);
            ++fightFrames;
        }
        fightSeconds += Since(fightStart);
    }
    if (fightFrames > 0)
        state.counters["fight_frame_us"] = fightSeconds * 1e6 / static_cast<double>(fightFrames);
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
BENCHMARK(BM_BoardTap)->Apply(FrameSizes)->Iterations(getenv("TAPS") ? atoi(getenv("TAPS")) : 8);
BENCHMARK(BM_BoardFrame)->Apply(FrameSizes);
BENCHMARK(BM_BoardTeardown)->Apply(Sizes)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
