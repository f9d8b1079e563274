#include "WebGame.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "host/GameSession.h"
#include "host/PackFont.h"
#include "host/script/SessionProbe.h"
#include "platform/Vibration.h"
#include "render/Renderer.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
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
// The page's "ads=fill" query setting shows the stand-in ads (demos, tests); players see none.
EM_JS(int, spotfight_page_wants_ads, (), {
    return new URLSearchParams(location.search).get("ads") === "fill" ? 1 : 0;
});
// clang-format on

namespace Web {

namespace {

WebGame* current = nullptr;

} // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() {
    audio_.reset();
    probe_.reset();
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
        font_ = Host::PackFont(kContentDir);
        if (font_.empty()) {
            error = std::string("the content pack has no font in ") + kContentDir + "/fonts";
            return false;
        }
        renderer_ = Render::Renderer::Create(font_, error, kBaking);
        if (!renderer_)
            return false;

        Host::SessionOptions options;
        options.contentDir = kContentDir;
        options.width = backend_.BackingSize().x;
        options.height = backend_.BackingSize().y;
        options.logOutput = &log_;
        options.keepLog = false;
        options.adMode = spotfight_page_wants_ads() ? Engine::AdMode::Fill : Engine::AdMode::NoFill;
        std::vector<std::string> faults;
        session_ = Host::GameSession::Open(options, faults);
        if (!session_) {
            error = "the content pack does not load:";
            for (const std::string& fault : faults)
                error += "\n" + fault;
            return false;
        }
        return true;
    }();
    if (!started) {
        Engine::Log::Error(error);
        spotfight_page_failed(error.c_str());
        return false;
    }
    current = this;
    Host::FrameDriver& driver = session_->Driver();
    driver.SetRenderer(renderer_.get());
    driver.SetAfterFrame([this] { AfterFrame(); });
    backend_.OnContextLoss([this] { OnContextLost(); }, [this] { OnContextRestored(); });
    Platform::InstallVibration();
    session_->Start();
    backend_.Run(driver);
    return true;
}

Host::SessionProbe& WebGame::Probe() {
    if (!probe_)
        probe_ = std::make_unique<Host::SessionProbe>(*session_);
    return *probe_;
}

void WebGame::AfterFrame() {
    announcer_.Observe(*session_);
    if (playKept_)
        PressKeptPlay();
    if (firstFrameMs_ < 0.0) {
        firstFrameMs_ = emscripten_get_now();
        spotfight_page_ready();
    } else if (!soundTried_) {
        soundTried_ = true;
        OpenSound();
    }
}

void WebGame::PressKeptPlay() {
    const Engine::Button* play = Probe().FindButton(Host::ScreenButton::Start);
    const auto* rect = play ? play->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !play->GetGameObject().ActiveInHierarchy())
        return;
    // A tap at the button's centre, as the player's own would be: the next frame handles it.
    const glm::vec2 centre = rect->GetScreenRect().Center();
    session_->Runtime().input.FeedDown(centre);
    session_->Runtime().input.FeedUp(centre);
    playKept_ = false;
}

void WebGame::OpenSound() {
    // Nothing is heard before the player's first touch (the browser's rule), so the sounds are baked
    // and the browser's audio started once the first frame is on screen, not before it.
    std::string noSound;
    audio_ = Platform::OpenAudioOutput(session_->Sound().Source(), Host::SoundDirector::kSampleRate, noSound);
    if (!audio_)
        std::fprintf(stderr, "spotfight: no sound (%s); playing silently\n", noSound.c_str());
}

void WebGame::OnContextLost() {
    // The game plays on, unseen; the renderer's GL objects died with the context.
    Engine::Log::Warning("The WebGL context was lost; the game carries on and is drawn again once the "
                         "browser gives the context back");
    session_->Driver().SetRenderer(nullptr);
    renderer_.reset();
}

void WebGame::OnContextRestored() {
    std::string error;
    renderer_ = Render::Renderer::Create(font_, error, kBaking);
    if (!renderer_) {
        Engine::Log::Error("The WebGL context came back but the renderer cannot start again: " + error);
        spotfight_page_failed(error.c_str());
        return;
    }
    session_->Driver().SetRenderer(renderer_.get());
    Engine::Log::Info("The WebGL context is back; drawing again");
}

} // namespace Web
