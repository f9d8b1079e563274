#pragma once

#include "PageAnnouncer.h"
#include "PageLog.h"
#include "platform/AudioOutput.h"
#include "platform/web/WebBackend.h"
#include "render/Font.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Host {
class GameSession;
class SessionProbe;
} // namespace Host
namespace Render {
class Renderer;
}

namespace Web {

// The game in the page: the bundled content pack loaded and checked, the canvas's WebGL 2 context
// with the renderer, and a game session whose profile lives in the browser's localStorage, stepped
// and drawn on every animation frame. The page is told when the first frame is on screen, or why
// the game cannot start. What the first frame does not need waits until it is out: the font's glyphs
// other texts show, the sounds and the browser's audio output. When the browser takes the WebGL
// context away the game plays on undrawn, and a new renderer is made when the context comes back.
// A tap on the page's own painted PLAY, made before the game ran, is played on the game's PLAY
// button once that shows; what the canvas shows is told to the page for a screen reader.
class WebGame {
public:
    static constexpr const char* kContentDir = "/content";
    static constexpr Render::Font::Baking kBaking = Render::Font::Baking::OnDemand;

    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // The game the page runs, once started; null before.
    static WebGame* Current();

    // Starts the game and its frame loop; on failure says why (the page shows it too).
    bool Start(std::string& error);

    Host::GameSession& Session() const { return *session_; }
    // Taps and looks at the running game as a player would (made on first use).
    Host::SessionProbe& Probe();
    // Presses the game's PLAY button as soon as it shows (at once if it does).
    void PlayWhenShown() { playKept_ = true; }
    const Platform::WebBackend& Backend() const { return backend_; }
    Platform::WebBackend& Backend() { return backend_; }
    const PageLog& Log() const { return log_; }
    // The page's sound output; null where the browser has none.
    const Platform::AudioOutput* Sound() const { return audio_.get(); }
    bool FirstFrameShown() const { return firstFrameMs_ >= 0.0; }
    // Milliseconds from the page's navigation to the first frame drawn; negative before it.
    double FirstFrameMs() const { return firstFrameMs_; }

private:
    void AfterFrame();
    void OpenSound();
    void PressKeptPlay();
    void OnContextLost();
    void OnContextRestored();

    PageLog log_;
    Platform::WebBackend backend_;
    std::filesystem::path font_;
    std::unique_ptr<Render::Renderer> renderer_;
    std::unique_ptr<Host::GameSession> session_;
    std::unique_ptr<Platform::AudioOutput> audio_;
    std::unique_ptr<Host::SessionProbe> probe_;
    PageAnnouncer announcer_;
    bool playKept_ = false;
    double firstFrameMs_ = -1.0;
    bool soundTried_ = false;
};

} // namespace Web
