// One frame of each bundled level drawn offscreen on the software rasteriser (Mesa's llvmpipe through
// EGL), 720x1280, after the start button was pressed. Counters: draw_calls, instances (meshes and
// particles), ui_quads, and allocs_per_frame (the renderer's heap allocations per steady frame; the goal
// is 0). The time includes the GL finishing its work, so it is the whole frame's work.
#include "BundledSession.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "platform/native/Window.h"
#include "render/Renderer.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 12;

void DrawLevel(benchmark::State& state, int level) {
    std::string error;
    Platform::Window::Options windowOptions;
    windowOptions.offscreen = true;
    const auto window = Platform::Window::Open(windowOptions, error);
    if (!window) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    auto game = OpenBundledSession(
        state, {Engine::Format("{}/levels/level{:02}.json", SPOTFIGHT_CONTENT_DIR, level)});
    if (!game)
        return;
    Host::SessionProbe(*game).Press(Host::ScreenButton::Start, error);
    game->Wait(0.5);
    auto renderer =
        Render::Renderer::Create(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    const glm::ivec2 size = window->DrawableSize();
    // Warm up: buffers reach their size, the driver compiles its shader variants.
    for (int i = 0; i < 3; ++i)
        renderer->Draw(game->Runtime(), size);
    renderer->Finish();

    AllocationCounter::Scope scope;
    for (auto _ : state) {
        renderer->Draw(game->Runtime(), size);
        renderer->Finish();
    }
    const Render::FrameStats& stats = renderer->LastFrame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances + stats.particles;
    state.counters["ui_quads"] = stats.uiQuads;
}

} // namespace

int main(int argc, char** argv) {
    for (int level = 1; level <= kLevels; ++level)
        benchmark::RegisterBenchmark(Engine::Format("DrawLevel/{:02}", level).c_str(),
                                     [level](benchmark::State& state) { DrawLevel(state, level); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
