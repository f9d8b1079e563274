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

#include <future>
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
        // A chosen size replaces only the remembered size; the saved position and fullscreen state
        // still apply.
        if (!options.sizeChosen)
            windowOptions.size = saved->size;
    }
    return windowOptions;
}

// Opens the sound once the window's first frame is on screen: when its second frame has been drawn,
// the first was swapped in. A run that ends with that frame opens none. Sound comes with the window;
// without a device the game plays on silently, saying so in the run's log (none: standard error).
class DeferredSound {
public:
    DeferredSound(GameSession& game, Engine::ILogSink* notes, std::ostream& err,
                  std::unique_ptr<Platform::AudioOutput>& sound, long lastFrame)
        : game_(game)
        , notes_(notes)
        , err_(err)
        , sound_(sound)
        , lastFrame_(lastFrame) {}

    void AfterFrame() {
        if (++frames_ != kOpenAfter || frames_ == lastFrame_)
            return;
        std::string error;
        sound_ = Platform::OpenAudioOutput(game_.Sound().Source(), Host::SoundDirector::kSampleRate, error);
        if (!sound_ && notes_ != nullptr)
            notes_->Write(Engine::LogLevel::Warning, "no sound device (" + error + "); playing silently");
        else if (!sound_)
            err_ << "spotfight: no sound device (" << error << "); playing silently\n";
    }

private:
    static constexpr long kOpenAfter = 2;
    GameSession& game_;
    Engine::ILogSink* notes_;
    std::ostream& err_;
    std::unique_ptr<Platform::AudioOutput>& sound_;
    long lastFrame_;
    long frames_ = 0;
};

// What the window shows that is read from files: the font, read and its atlas baked whole, and the
// window's icon, made on a thread of their own.
struct WindowFiles {
    std::unique_ptr<Render::Font> font;
    std::string fontError;
    glm::ivec2 iconSize{0};
    std::vector<std::uint8_t> icon;
};

WindowFiles ReadWindowFiles(const std::filesystem::path& fontFile, const std::filesystem::path& iconFile) {
    WindowFiles files;
    files.font = Render::Font::Load(fontFile, files.fontError);
    if (iconFile.empty())
        return files;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(iconFile.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
        return files;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    files.iconSize = {width, height};
    files.icon.assign(pixels.get(), pixels.get() + bytes);
    return files;
}

} // namespace

int WindowPlay::Run(GameSession& game, const WindowPlayOptions& options, std::ostream& err) {
    // Opening the window and its GL context is the start's longest wait (mostly on the display's server
    // and the GL driver): the font's glyphs are baked meanwhile, so the first frame finds them all.
    std::future<WindowFiles> read =
        std::async(std::launch::async, ReadWindowFiles, options.fontFile, options.iconFile);
    std::string error;
    const auto window = Platform::Window::Open(WindowOptions(game, options), error);
    if (!window) {
        err << "spotfight play: " << error << '\n';
        return 1;
    }
    WindowFiles files = read.get();
    window->SetIcon(files.iconSize, files.icon);
    error = files.fontError;
    const auto renderer = Render::Renderer::Create(std::move(files.font), error);
    if (!renderer) {
        err << "spotfight play: the renderer cannot start: " << error << '\n';
        return 1;
    }

    // Opening the sound device takes a long time on some systems (probing for a card that is not
    // there); it waits until the first frame is on screen.
    std::unique_ptr<Platform::AudioOutput> sound;
    DeferredSound deferredSound{game, options.notes, err, sound, options.maxFrames};
    // The frame the game starts with is stepped, not drawn: nobody would see it before the window's own.
    game.Start();

    Host::FrameDriver& driver = game.Driver();
    driver.SetRenderer(renderer.get());
    driver.SetAfterFrame([&deferredSound] { deferredSound.AfterFrame(); });
    window->Run(driver, options.maxFrames,
                options.showLastFrame ? Platform::Window::LastFrame::Shown
                                      : Platform::Window::LastFrame::Kept);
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
    driver.SetAfterFrame({});
    driver.SetRenderer(nullptr);
    game.Stop();
    if (options.rememberPlacement) {
        SavedPlacement::Save(game.Store(), window->Placement());
        game.Store().Flush();
    }
    return exitCode;
}

} // namespace Desktop
