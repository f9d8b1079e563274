#include "WebGame.h"

#include "content/PackLoader.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/log/Log.h"
#include "engine/store/LocalStorageKeyValueStore.h"
#include "game/GameComponents.h"
#include "play/GameSession.h"
#include "render/Renderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

// clang-format off
EM_JS(void, spotfight_page_failed, (const char* message), {
    if (Module.spotfightFailed)
        Module.spotfightFailed(UTF8ToString(message));
});
EM_JS(void, spotfight_page_ready, (), {
    if (Module.spotfightReady)
        Module.spotfightReady();
});
// clang-format on

namespace Web {

namespace {

WebGame* current = nullptr;

// The bundled font: the first TrueType file of the pack's fonts folder, by name.
std::filesystem::path FindFont(const std::filesystem::path& contentDir, std::string& error) {
    const std::filesystem::path folder = contentDir / "fonts";
    std::vector<std::filesystem::path> fonts;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(code) && (extension == ".ttf" || extension == ".otf"))
            fonts.push_back(entry.path());
    }
    if (fonts.empty()) {
        error = "the content pack has no font in " + folder.string();
        return {};
    }
    return *std::min_element(fonts.begin(), fonts.end());
}

} // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() {
    session_.reset();
    if (Engine::Log::Sink() == &log_)
        Engine::Log::SetSink(nullptr);
    if (current == this)
        current = nullptr;
}

WebGame* WebGame::Current() {
    return current;
}

bool WebGame::Start(std::string& error) {
    // Everything logged goes to the page's log, the store's and the loader's words at start-up too.
    Engine::Log::SetSink(&log_);
    const bool started = [&] {
        if (!backend_.Open(error))
            return false;

        Engine::RegisterEngineComponents();
        Game::RegisterGameComponents();
        auto loaded = Content::LoadPack(kContentDir);
        if (!loaded.Ok()) {
            error = "the content pack does not load:";
            for (const auto& fault : loaded.faults)
                error += "\n" + fault.ToString();
            return false;
        }

        const std::filesystem::path font = FindFont(kContentDir, error);
        if (font.empty())
            return false;
        renderer_ = Render::Renderer::Create(font, error);
        if (!renderer_)
            return false;

        Play::SessionOptions options;
        options.contentDir = kContentDir;
        options.width = backend_.BackingSize().x;
        options.height = backend_.BackingSize().y;
        options.logOutput = &log_;
        options.keepLog = false;
        session_ = std::make_unique<Play::GameSession>(std::move(loaded.value), options,
                                                       std::make_unique<Engine::LocalStorageKeyValueStore>());
        return true;
    }();
    if (!started) {
        Engine::Log::Error(error);
        spotfight_page_failed(error.c_str());
        return false;
    }
    current = this;
    backend_.Attach(&session_->Runtime());
    session_->Start();
    backend_.Run([this](double seconds) { Frame(seconds); });
    return true;
}

void WebGame::Frame(double seconds) {
    session_->Runtime().Step(seconds);
    renderer_->Draw(session_->Runtime(), backend_.BackingSize());
    if (firstFrameMs_ < 0.0) {
        firstFrameMs_ = emscripten_get_now();
        spotfight_page_ready();
    }
}

} // namespace Web
