// How fast the bot plays bundled levels headless: levels per second and frames per second.
#include "BundledSession.h"
#include "host/GameSession.h"
#include "host/bot/Bot.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration opens a fresh session and has a bot play the requested number of levels in it, so
// opening, starting and stopping the session are timed along with the play.
void BM_AutoplayLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    long frames = 0;
    for (auto _ : state) {
        auto session = OpenBundledSession(state);
        if (!session)
            return;
        Host::Bot bot(*session, levels);
        const Host::Bot::Result result = bot.Run();
        // A bot error ends the benchmark before any counter is set, so a partly played run never
        // gives a rate.
        if (!result.error.empty()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        frames += result.frames;
        session->Stop();
    }
    // kIsRate divides by the measured time: 1000 levels in 20 seconds read as 50.
    state.counters["levels/s"] = benchmark::Counter(
        static_cast<double>(levels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames/level"] =
        static_cast<double>(frames) / (static_cast<double>(levels) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutoplayLevels)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
