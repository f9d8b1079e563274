// The page's read-only view of the running game for tests (window.spotfight in index.html): where
// things are on the page, in CSS pixels, and what the game shows and logs. Nothing here changes the game.

#include "WebGame.h"

#include "audio/Mixer.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/json/JsonWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The last answer, kept until the next call so that JavaScript can read it.
std::string answer;

const char* Answer(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

// The probe of the running game's session.
Host::SessionProbe* Probe() {
    Web::WebGame* game = Web::WebGame::Current();
    return game ? &game->Probe() : nullptr;
}

const char* Point(std::optional<glm::vec2> backingPoint) {
    const Web::WebGame* game = Web::WebGame::Current();
    if (!game || !backingPoint)
        return Answer("null");
    const glm::vec2 css = game->Backend().BackingToCss(*backingPoint);
    return Answer(Engine::Json{{"x", css.x}, {"y", css.y}}.Dump());
}

std::optional<Host::ScreenButton> ButtonNamed(std::string_view name) {
    return Host::ScreenButtonNamed(name);
}

} // namespace

extern "C" {

// 1 once the first frame is on screen.
EMSCRIPTEN_KEEPALIVE int spotfight_test_ready() {
    const Web::WebGame* game = Web::WebGame::Current();
    return game && game->FirstFrameShown() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double spotfight_test_first_frame_ms() {
    const Web::WebGame* game = Web::WebGame::Current();
    return game ? game->FirstFrameMs() : -1.0;
}

// How many presses (0) or releases (1) of the pointer the page has fed to the game.
EMSCRIPTEN_KEEPALIVE long spotfight_test_pointer_count(int releases) {
    const Web::WebGame* game = Web::WebGame::Current();
    if (!game)
        return 0;
    return releases ? game->Backend().ReleaseCount() : game->Backend().PressCount();
}

// 1 while the application is paused (the page is hidden).
EMSCRIPTEN_KEEPALIVE int spotfight_test_paused() {
    const Web::WebGame* game = Web::WebGame::Current();
    return game && game->Session().Runtime().ApplicationPaused() ? 1 : 0;
}

// The index of the level being played (0 for the first).
EMSCRIPTEN_KEEPALIVE int spotfight_test_level_index() {
    const Web::WebGame* game = Web::WebGame::Current();
    return game ? game->Session().CurrentLevelIndex() : -1;
}

// Scaled game time in seconds.
EMSCRIPTEN_KEEPALIVE double spotfight_test_game_time() {
    const Web::WebGame* game = Web::WebGame::Current();
    return game ? game->Session().Runtime().time.gameTime : 0.0;
}

// {"x":…,"y":…} where the spot of the level being played shows, or null when it is off screen.
EMSCRIPTEN_KEEPALIVE const char* spotfight_test_spot(int spotId) {
    const Host::SessionProbe* probe = Probe();
    return Point(probe ? probe->SpotScreenPoint(spotId) : std::nullopt);
}

// The centre of a screen's button ("start", "continue", "restart") while it is shown, else null.
EMSCRIPTEN_KEEPALIVE const char* spotfight_test_button(const char* name) {
    Host::SessionProbe* probe = Probe();
    const auto button = ButtonNamed(name ? name : "");
    if (!probe || !button || !probe->IsButtonActive(*button))
        return Answer("null");
    const auto* rect = probe->FindButton(*button)->GetGameObject().GetComponent<Engine::RectTransform>();
    return Point(rect ? std::optional<glm::vec2>(rect->GetScreenRect().Center()) : std::nullopt);
}

// The level caption ("LEVEL 2") while one is shown, else "".
EMSCRIPTEN_KEEPALIVE const char* spotfight_test_caption() {
    const Web::WebGame* game = Web::WebGame::Current();
    std::string caption;
    if (game)
        game->Session().Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
            const auto* text = object.GetComponent<Engine::Text>();
            if (caption.empty() && text && object.ActiveInHierarchy() && text->text.rfind("LEVEL ", 0) == 0)
                caption = text->text;
        });
    return Answer(caption);
}

// The height in CSS pixels of the smallest text the game shows now: screen texts at their font size,
// hit-point labels as laid out; 0 when none shows.
EMSCRIPTEN_KEEPALIVE double spotfight_test_smallest_text() {
    const Web::WebGame* game = Web::WebGame::Current();
    if (!game)
        return 0.0;
    const auto toCss = [game](float pixels) {
        return static_cast<double>(game->Backend().BackingToCss({0.0f, pixels}).y -
                                   game->Backend().BackingToCss({0.0f, 0.0f}).y);
    };
    double smallest = 0.0;
    const auto take = [&smallest](double size) {
        smallest = smallest == 0.0 ? size : std::min(smallest, size);
    };
    game->Session().Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        const auto* text = object.GetComponent<Engine::Text>();
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        if (text && rect && object.ActiveInHierarchy() && !text->text.empty())
            take(toCss(static_cast<float>(text->fontSize) * rect->CanvasScale()));
    });
    for (const auto& label : game->Session().Labels().Place())
        take(toCss(label.pixelSize));
    return smallest;
}

// The latest log lines as a JSON array of texts ("info: …").
EMSCRIPTEN_KEEPALIVE const char* spotfight_test_log() {
    const Web::WebGame* game = Web::WebGame::Current();
    Engine::Json lines = Engine::Json::Array();
    if (game)
        for (const std::string& line : game->Log().Lines())
            lines.Push(line);
    std::string text;
    Engine::JsonWriter::Write(lines, text, Engine::JsonWriter::BadUtf8::Replace);
    return Answer(text);
}

// {"output":"running"|"suspended"|"none","started":N,"voices":N,"muted":B}: the page's sound output,
// the sounds the game has started, the voices the mixer has started from them, and the switch.
EMSCRIPTEN_KEEPALIVE const char* spotfight_test_audio() {
    const Web::WebGame* game = Web::WebGame::Current();
    if (!game)
        return Answer("null");
    const Host::SoundDirector& sound = game->Session().Sound();
    const Audio::Mixer* mixer = sound.Mixer();
    return Answer(Engine::Json{{"output", game->Sound() ? game->Sound()->State() : "none"},
                               {"started", sound.StartedCount()},
                               {"voices", mixer ? mixer->StartedVoices() : 0},
                               {"muted", sound.Muted()}}
                      .Dump());
}

} // extern "C"
