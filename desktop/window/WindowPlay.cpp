#include "window/WindowPlay.h"

#include "engine/core/Runtime.h"
#include "engine/store/IKeyValueStore.h"
#include "host/GameSession.h"
#include "platform/AudioOutput.h"
#include "platform/native/Window.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "window/SavedPlacement.h"

#include <stb_image.h>

#include <memory>
#include <ostream>

namespace Desktop {

namespace {

Platform::Window::Options WindowOptions(const GameSession& game, const WindowPlayOptions& options) {
    Platform::Window::Options windowOptions;
    windowOptions.size = options.size;
    windowOptions.offscreen = options.offscreen;
    if (!options.rememberPlacement)
        return windowOptions;
    if (const auto saved = SavedPlacement::Load(game.Store())) {
        windowOptions.position = saved->position;
        windowOptions.fullscreen = saved->fullscreen;
        if (!options.sizeChosen)
            windowOptions.size = saved->size;
    }
    return windowOptions;
}

void SetIcon(Platform::Window& window, const std::filesystem::path& file) {
    if (file.empty())
        return;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
        return;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    window.SetIcon({width, height}, std::vector<std::uint8_t>(pixels.get(), pixels.get() + bytes));
}

} // namespace

int WindowPlay::Run(GameSession& game, const WindowPlayOptions& options, std::ostream& err) {
    std::string error;
    const auto window = Platform::Window::Open(WindowOptions(game, options), error);
    if (!window) {
        err << "spotfight play: " << error << '\n';
        return 1;
    }
    SetIcon(*window, options.iconFile);
    const auto renderer = Render::Renderer::Create(options.fontFile, error);
    if (!renderer) {
        err << "spotfight play: the renderer cannot start: " << error << '\n';
        return 1;
    }

    // Sound comes with the window; without a device the game plays on silently.
    const auto sound =
        Platform::OpenAudioOutput(game.Sound().Source(), Host::SoundDirector::kSampleRate, error);
    if (!sound && options.notes != nullptr)
        options.notes->Write(Engine::LogLevel::Warning, "no sound device (" + error + "); playing silently");
    else if (!sound)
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
    if (options.rememberPlacement) {
        SavedPlacement::Save(game.Store(), window->Placement());
        game.Store().Flush();
    }
    return exitCode;
}

} // namespace Desktop
