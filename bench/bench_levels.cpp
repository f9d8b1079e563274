// The level tools: solving every bundled level, making levels with the generator (16 and 64 enemy
// spots a level, by difficulty) and proving a 7x7 grid unwinnable by its colour count. Read the
// times against each other: levels per second of the generator against solves per second.
#include "content/LevelParser.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelStats.h"
#include "levels/Solver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Measures the solver, the level statistics and the generator on whole levels, reporting levels
// per second where a run covers many. Bundled levels are parsed before the timed loop, so file
// reading is not measured. The generator makes a new level in each iteration, and the last
// benchmark builds one board in code and checks the solver's verdict on it every time.
std::vector<std::unique_ptr<GameData::LevelInfo>> BundledLevels() {
    std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
    for (const auto& entry : std::filesystem::directory_iterator(SPOTFIGHT_CONTENT_DIR "/levels")) {
        if (auto loaded = Content::ParseLevelFile(entry.path()); loaded.Ok()) {
            levels.push_back(std::move(loaded.value));
        }
    }
    return levels;
}

void BM_SolveBundledLevels(benchmark::State& state) {
    const auto levels = BundledLevels();
    for (auto _ : state) {
        for (const auto& level : levels) {
            benchmark::DoNotOptimize(Levels::Solve(*level).verdict);
        }
    }
    // Levels times iterations over elapsed time: 30 levels solved 10 times in 2 s gives 150. Only
    // files that parsed are in the count.
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveBundledLevels)->Unit(benchmark::kMillisecond);

void BM_MeasureBundledLevels(benchmark::State& state) {
    const auto levels = BundledLevels();
    for (auto _ : state) {
        for (const auto& level : levels) {
            // Solves inside the loop as well, so this time includes that of the solving benchmark.
            // The temporary result lives until the end of the full expression, so its order stays
            // valid during the call.
            benchmark::DoNotOptimize(
                Levels::MeasureLevel(*level, Levels::Solve(*level).order).informedWinRate);
        }
    }
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureBundledLevels)->Unit(benchmark::kMillisecond);

void BM_GenerateLevels(benchmark::State& state) {
    const int spots = static_cast<int>(state.range(0));
    const auto difficulty = static_cast<Levels::Difficulty>(state.range(1));
    // Restarts at 1 in each run and rises by one a level, so a run averages over different levels
    // yet repeats the same sequence.
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto made = Levels::GenerateLevel({.seed = seed++, .spots = spots, .difficulty = difficulty});
        if (made.level == nullptr) {
            state.SkipWithError(made.failure.c_str());
            return;
        }
    }
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Two sizes by three difficulties make six runs; the lists must stay in the order in which
// range(0) and range(1) are read.
BENCHMARK(BM_GenerateLevels)
    ->ArgsProduct({{16, 47}, {0, 1, 2}})
    ->ArgNames({"spots", "difficulty"})
    ->Unit(benchmark::kMillisecond);

// Neighbours always differ in the parity of their index. A walk over all 49 cells starting on an
// odd one would need 25 odd cells, and the board has 24.
void BM_ProveParityBoardUnwinnable(benchmark::State& state) {
    GameData::LevelInfo level;
    level.spotsXSize = 7;
    level.spotsYSize = 7;
    for (int cell = 0; cell < 49; ++cell) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = cell;
        spot->unitsHP = 1;
        spot->position = {static_cast<float>(cell % 7 - 3) * 3.0f, 0.0f,
                          static_cast<float>(cell / 7 - 3) * 3.0f};
        // Drops neighbours above the first row and below the last: cell 3 keeps 10 but not -4.
        for (const int next : {cell - 7, cell + 7}) {
            if (next >= 0 && next < 49) {
                spot->connectedSpotsIds.push_back(next);
            }
        }
        if (cell % 7 > 0) {
            spot->connectedSpotsIds.push_back(cell - 1);
        }
        // Without the column test, cell 6 at the end of a row would be linked to cell 7 at the
        // start of the next, which have different parity but do not touch.
        if (cell % 7 < 6) {
            spot->connectedSpotsIds.push_back(cell + 1);
        }
        level.locationSpots.push_back(std::move(spot));
    }
    level.spawnSpot.id = 1; // the colour of 24 cells
    level.spawnSpot.unitsHP = 100;
    // Ids equal indexes here, so the fighter starts on cell 1 with its place and links; the loop
    // above must have filled the board first.
    level.spawnSpot.position = level.locationSpots[1]->position;
    level.spawnSpot.connectedSpotsIds = level.locationSpots[1]->connectedSpotsIds;
    for (auto _ : state) {
        if (Levels::Solve(level).verdict != Levels::Verdict::Unwinnable) {
            state.SkipWithError("the board was not proved unwinnable");
            return;
        }
    }
}
BENCHMARK(BM_ProveParityBoardUnwinnable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
