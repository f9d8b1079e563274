#include "window/WindowPlay.h"

#include "engine/core/Runtime.h"
#include "host/GameSession.h"
#include "platform/AudioOutput.h"
#include "platform/native/Window.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

#include <ostream>

namespace Desktop {

int WindowPlay::Run(GameSession& game, const WindowPlayOptions& options, std::ostream& err) {
    std::string error;
    Platform::Window::Options windowOptions;
    windowOptions.size = options.size;
    windowOptions.offscreen = options.offscreen;
    const auto window = Platform::Window::Open(windowOptions, error);
    if (!window) {
        err << "spotfight play: " << error << '\n';
        return 1;
    }
    const auto renderer = Render::Renderer::Create(options.fontFile, error);
    if (!renderer) {
        err << "spotfight play: the renderer cannot start: " << error << '\n';
        return 1;
    }

    // Sound comes with the window; without a device the game plays on silently.
    const auto sound =
        Platform::OpenAudioOutput(game.Sound().Source(), Host::SoundDirector::kSampleRate, error);
    if (!sound)
        err << "spotfight: no sound device (" << error << "); playing silently\n";

    Host::FrameDriver& driver = game.Driver();
    driver.SetRenderer(renderer.get());
    game.Start();
    window->Run(driver, options.maxFrames);

    int exitCode = 0;
    if (!options.screenshot.empty()) {
        // The frame on screen is the last one drawn: draw it again into the back buffer and read it.
        renderer->Draw(game.Runtime(), window->DrawableSize());
        const Render::Screenshot shot = Render::Screenshot::Capture(window->DrawableSize());
        if (!shot.WritePng(options.screenshot, error)) {
            err << "spotfight play: " << error << '\n';
            exitCode = 1;
        }
    }
    driver.SetRenderer(nullptr);
    game.Stop();
    return exitCode;
}

} // namespace Desktop
