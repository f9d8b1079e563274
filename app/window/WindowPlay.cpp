/*
 * Runs a game session in a window, in real time, until the session stops, the window is closed or
 * a frame limit is reached. Each pass takes in the window's events, advances the runtime by the
 * time that has passed, draws, swaps and sleeps off the rest of the frame. A screenshot, if
 * wanted, is taken before the session is stopped.
 */
#include "window/WindowPlay.h"

#include "engine/core/Runtime.h"
#include "play/GameSession.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"
#include "window/SessionPointer.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

namespace Play {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontName = "DejaVuSans-Bold.ttf";
// A frame longer than this (a stall, a debugger) advances the game by this much only.
constexpr double kLongestStep = 0.1;

} // namespace

// Prefers the pack's own font. The fallback path is returned unchecked, so a missing file shows up
// only when the renderer is created.
fs::path WindowPlay::FontFile(const fs::path& contentDir, const fs::path& fallbackContentDir) {
    std::error_code error;
    const fs::path own = contentDir / "fonts" / kFontName;
    if (fs::exists(own, error))
        return own;
    return fallbackContentDir / "fonts" / kFontName;
}

int WindowPlay::Run(GameSession& game, const WindowPlayOptions& options, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    std::string error;
    Render::Window::Options windowOptions;
    windowOptions.size = options.size;
    windowOptions.offscreen = options.offscreen;
    // The window or the renderer failing ends the run with 1 before the game has started.
    const auto window = Render::Window::Open(windowOptions, error);
    if (!window) {
        err << "spotfight play: " << error << '\n';
        return 1;
    }
    const auto renderer = Render::Renderer::Create(options.fontFile, error);
    if (!renderer) {
        err << "spotfight play: the renderer cannot start: " << error << '\n';
        return 1;
    }

    Engine::Runtime& runtime = game.Runtime();
    SessionPointer pointer(runtime);
    game.Start();
    // Taken after Start, so the time spent building the game does not count towards the first
    // step.
    Clock::time_point last = Clock::now();
    long frames = 0;
    while (!game.Stopped()) {
        const Clock::time_point frameStart = Clock::now();
        // While suspended the loop waits for events instead of spinning through empty passes.
        if (pointer.Suspended())
            window->WaitEvents(pointer, 100);
        else
            window->PollEvents(pointer);
        if (pointer.CloseRequested())
            break;
        if (pointer.Suspended()) {
            // Nothing runs while the application is paused; the clock restarts on resume.
            last = Clock::now();
            continue;
        }
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall of 0.25 s moves the game on by 0.1 s only.
        runtime.Step(std::clamp(elapsed, 0.0, kLongestStep));
        ++frames;

        // A limit of zero or less means no limit. The last frame is drawn but not swapped.
        const bool lastFrame = options.maxFrames > 0 && frames >= options.maxFrames;
        renderer->Draw(runtime, window->DrawableSize());
        if (lastFrame)
            break;
        window->Swap();

        // At 60 the next pass begins about 16.7 ms after this one did; a frame that took longer is
        // followed at once. Zero or less leaves the loop without this wait.
        const int target = runtime.time.targetFrameRate;
        if (target > 0)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(1.0 / target)));
    }

    int exitCode = 0;
    if (!options.screenshot.empty()) {
        // The frame on screen is the last one drawn: draw it again into the back buffer and read it.
        renderer->Draw(runtime, window->DrawableSize());
        const Render::Screenshot shot = Render::Screenshot::Capture(window->DrawableSize());
        if (!shot.WritePng(options.screenshot, error)) {
            err << "spotfight play: " << error << '\n';
            exitCode = 1;
        }
    }
    // Comes after the capture, which still needs the scene.
    game.Stop();
    return exitCode;
}

} // namespace Play
