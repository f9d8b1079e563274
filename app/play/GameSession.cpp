/*
 * Owns one running game and drives it frame by frame on a fixed time step. Construction puts the
 * log sink in place, then creates the runtime, the store and the local services, and publishes the
 * last two groups through static setters that the game's components read. Start builds the scene
 * and runs its first frame; after that taps and presses are fed in as pointer input, each followed
 * by one frame. Queries read the saved profile, the content and the live scene. Stop tears the
 * game down once, and the destructor then frees the scene before it withdraws the store and
 * services.
 */
#include "play/GameSession.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/log/Log.h"
#include "engine/services/AdMediationService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/SocialService.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/async/MainThreadQueue.h"
#include "game/EnterPoint.h"
#include "game/GameComponents.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"
#include "startup/AttributionInitializer.h"
#include "startup/SocialSdkInitializer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace Play {

// Keeps the session's log lines, tells a listener, and forwards to the app's output.
class GameSession::SessionLog final : public Engine::ILogSink {
public:
    // Installs itself as the engine's log sink and remembers the one before it, which the
    // destructor puts back. Sessions that overlap must therefore end in the reverse order of their
    // creation.
    SessionLog(Engine::ILogSink* output, bool keep)
        : output_(output)
        , keep_(keep)
        , previous_(Engine::Log::Sink()) {
        Engine::Log::SetSink(this);
    }
    ~SessionLog() override { Engine::Log::SetSink(previous_ == this ? nullptr : previous_); }

    // One line can go three ways: into the kept list with its level in front, to the listener as
    // bare text, and to the output with the level passed separately.
    void Write(Engine::LogLevel level, std::string_view text) override {
        if (keep_)
            lines_.push_back(std::string(Engine::LogLevelName(level)) + ": " + std::string(text));
        if (listener_)
            listener_(text);
        if (output_)
            output_->Write(level, text);
    }

    std::vector<std::string> lines_;
    std::function<void(std::string_view)> listener_;

private:
    // Borrowed and possibly null; a sink that is given must outlive the session.
    Engine::ILogSink* output_;
    bool keep_;
    Engine::ILogSink* previous_;
};

namespace {

// Values that would print as zero at two decimals become plain zero, so -0.003 gives "0.00" rather
// than "-0.00" and dumps stay comparable.
float Tidy(float value) {
    return std::abs(value) < 0.005f ? 0.0f : value;
}

// Keeps a dumped text on its line: quotes, backslashes and line breaks are escaped.
std::string EscapeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // Only the backslash is added here; the quote or backslash itself follows through the last
        // branch below.
        if (c == '"' || c == '\\')
            escaped += '\\';
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::string Vec(const glm::vec3& v) {
    return fmt::format("({:.2f},{:.2f},{:.2f})", Tidy(v.x), Tidy(v.y), Tidy(v.z));
}

// Writes the object's line before those of its children, each path being the parent's path, a
// slash and the name. Siblings with the same name therefore share a path. Inactive objects are
// listed with active=0, while children already destroyed are left out along with everything below
// them.
void DumpObject(const Engine::GameObject& object, const std::string& parentPath,
                std::vector<std::string>& out) {
    const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
    const Engine::Transform& t = object.GetTransform();
    std::string line =
        fmt::format("scene: {} active={} pos={} fwd={} scale={}", path, object.ActiveInHierarchy() ? 1 : 0,
                    Vec(t.Position()), Vec(t.Forward()), Vec(t.LocalScale()));
    if (const auto* text = object.GetComponent<Engine::Text>())
        line += " text=\"" + EscapeText(text->text) + "\"";
    out.push_back(std::move(line));
    for (const Engine::Transform* child : t.Children())
        if (child->Owner().IsAlive())
            DumpObject(child->Owner(), path, out);
}

// Finds the first live object that carries the given view and returns a button from it or its
// children. The button may be inactive, which callers have to check themselves.
template <class View>
Engine::Button* FindScreenButton(const Engine::Scene& scene) {
    Engine::Button* found = nullptr;
    scene.ForEachLiveObject([&](Engine::GameObject& object) {
        // The walk cannot be cut short, so this test keeps a later match from replacing the first.
        if (!found && object.GetComponent<View>())
            found = object.GetComponentInChildren<Engine::Button>();
    });
    return found;
}

} // namespace

// The maker runs inside the delegated constructor, while the store parameter is still alive, so
// capturing it by reference is enough. It moves the store out and can deliver it only once.
GameSession::GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options,
                         std::unique_ptr<Engine::IKeyValueStore> store)
    : GameSession(std::move(content), options,
                  StoreMaker{[&store]() -> std::unique_ptr<Engine::IKeyValueStore> {
                      if (store)
                          return std::move(store);
                      return std::make_unique<Engine::MemoryKeyValueStore>();
                  }}) {}

GameSession::GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options,
                         const StoreMaker& storeMaker)
    : options_(options)
    , log_(std::make_unique<SessionLog>(options.logOutput, options.keepLog))
    , content_(std::move(content)) {
    // Component types are registered before the runtime exists and before BuildScene adds any of
    // them.
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Engine::Runtime::Settings settings;
    settings.screenWidth = options.width;
    settings.screenHeight = options.height;
    settings.seed = options.seed;
    runtime_ = std::make_unique<Engine::Runtime>(settings);
    // Work queued for the main thread is run by the frame hook, so it moves on as frames are
    // stepped.
    runtime_->AddFrameHook([] { Vessik::Extensions::Async::MainThreadQueue::Drain(); });

    store_ = storeMaker.make();
    // The setters here and below take plain pointers while the session keeps ownership. They are
    // static, so a second session would take the place of the first one's store and services.
    Engine::PlayerPrefs::SetStore(store_.get());

    analytics_ = options.analyticsFile
                     ? std::make_unique<Engine::LocalAnalyticsService>(*options.analyticsFile)
                     : std::make_unique<Engine::LocalAnalyticsService>();
    Engine::AnalyticsService::SetCurrent(analytics_.get());
    ads_ = std::make_unique<Engine::LocalAdMediationService>(options.adMode);
    ads_->SetAutoCloseSeconds(options.adAutoCloseSeconds);
    Engine::AdMediationService::SetCurrent(ads_.get());
    social_ = std::make_unique<Engine::LocalSocialService>();
    Engine::SocialService::SetCurrent(social_.get());
    attribution_ = std::make_unique<Engine::LocalAttributionService>();
    Engine::AttributionService::SetCurrent(attribution_.get());
}

GameSession::~GameSession() {
    Stop();
    // The scene goes before the services and the store its components talk to.
    runtime_.reset();
    // The pointers are cleared before the members they point to are freed, which happens after
    // this body.
    Engine::AttributionService::SetCurrent(nullptr);
    Engine::SocialService::SetCurrent(nullptr);
    Engine::AdMediationService::SetCurrent(nullptr);
    Engine::AnalyticsService::SetCurrent(nullptr);
    Engine::PlayerPrefs::SetStore(nullptr);
}

// Creates the UI root, the two initializers and the entry object. The content and UI root are
// handed to the entry component here, before Start runs the frame in which it builds the game.
void GameSession::BuildScene() {
    Engine::Scene& scene = runtime_->scene;
    Engine::GameObject* uiRoot = scene.CreateGameObject("UIRoot");
    uiRoot->AddComponent<Engine::RectTransform>()->Stretch();
    // The bundled screens are laid out for a 720×1280 portrait screen.
    uiRoot->AddComponent<Engine::Canvas>()->referenceResolution = {720.0f, 1280.0f};

    Engine::GameObject* social = scene.CreateGameObject("SocialSdkInitializer");
    social->AddComponent<Game::SocialSdkInitializer>();
    Engine::GameObject* attribution = scene.CreateGameObject("AttributionInitializer");
    attribution->AddComponent<Game::AttributionInitializer>()->ApiKey =
        content_->Settings().ServicesSettings().attributionApiKey;

    Engine::GameObject* entryObject = scene.CreateGameObject("EnterPoint");
    // Kept so that Stop can find and destroy the object.
    entryObject_ = entryObject;
    auto* entry = entryObject->AddComponent<Game::EnterPoint>();
    entry->Configure(content_.get(), &uiRoot->GetTransform());
}

// A repeated call does nothing, so a caller that has started the session can still pass it to one
// that starts it again.
void GameSession::Start() {
    if (started_)
        return;
    started_ = true;
    BuildScene();
    Step(1);
}

void GameSession::Step(long frames) {
    for (long i = 0; i < frames; ++i)
        runtime_->Step(kFrameSeconds);
}

void GameSession::Wait(double seconds) {
    // 0.5 s is 30 frames, and 0.51 s is 30.6, rounded up to 31. The tiny amount taken off keeps a
    // product that rounding left just above a whole number from costing an extra frame.
    Step(static_cast<long>(std::ceil(seconds * 60.0 - 1e-9)));
}

// Press and release are both queued before the single step, so the whole tap falls within one
// frame.
void GameSession::ReleasePointerAt(glm::vec2 point) {
    runtime_->input.FeedDown(point);
    runtime_->input.FeedUp(point);
    Step(1);
}

void GameSession::TapPoint(glm::vec2 pixelTopLeft) {
    ReleasePointerAt(pixelTopLeft);
}

// Reads the index from the stored profile instead of asking the game. A missing profile, broken
// JSON, a missing or non-integer field and a number out of range all count as level 0.
int GameSession::CurrentLevelIndex() const {
    const auto stored = store_->GetString("GameProfile");
    if (!stored)
        return 0;
    // With exceptions turned off, broken text gives a discarded value, which the object test below
    // refuses. The key must be known to exist before it is read, as indexing a constant object
    // with a missing key is undefined.
    const auto json = nlohmann::json::parse(*stored, nullptr, false);
    if (!json.is_object() || !json.contains("levelIndex") || !json["levelIndex"].is_number_integer())
        return 0;
    const auto index = json["levelIndex"].get<long long>();
    return index < 0 || index > 2147483646 ? 0 : static_cast<int>(index);
}

// The saved index may run past the end of the list and wraps round: with 5 levels, index 7 plays
// the one at position 2. The list must not be empty, as its size is the divisor.
const GameData::LevelInfo& GameSession::CurrentLevel() const {
    const auto& levels = content_->Levels();
    return *levels[static_cast<std::size_t>(CurrentLevelIndex()) % levels.size()];
}

std::optional<glm::vec2> GameSession::SpotScreenPoint(int spotId) const {
    const GameData::LevelInfo& level = CurrentLevel();
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size())
        return std::nullopt;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera)
        return std::nullopt;
    const glm::vec3 screen =
        camera->WorldToScreenPoint(level.locationSpots[static_cast<std::size_t>(spotId)]->position);
    // A point at or behind the camera plane has no usable place on the screen.
    if (screen.z <= 0.0f)
        return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

// Fails only for an id the level does not have. True means the tap was made, not that it hit the
// spot: something may cover it, or it may be off screen.
bool GameSession::TapSpot(int spotId, std::string& error) {
    const GameData::LevelInfo& level = CurrentLevel();
    if (spotId < 0 || static_cast<std::size_t>(spotId) >= level.locationSpots.size()) {
        error = fmt::format("the level being played has no spot {} (its ids run from 0 to {})", spotId,
                            level.locationSpots.size() - 1);
        return false;
    }
    // A spot behind the camera is off screen: the tap lands outside the screen and hits nothing.
    const auto point = SpotScreenPoint(spotId);
    ReleasePointerAt(point.value_or(glm::vec2(-1.0f, -1.0f)));
    return true;
}

Engine::Button* GameSession::FindButton(ScreenButton button) const {
    const Engine::Scene& scene = runtime_->scene;
    switch (button) {
    case ScreenButton::Start:
        return FindScreenButton<Game::StartScreenUIView>(scene);
    case ScreenButton::Continue:
        return FindScreenButton<Game::WinScreenUIView>(scene);
    case ScreenButton::Restart:
        return FindScreenButton<Game::GameOverScreenUIView>(scene);
    }
    return nullptr;
}

bool GameSession::IsButtonActive(ScreenButton button) const {
    const Engine::Button* found = FindButton(button);
    return found && found->GetGameObject().ActiveInHierarchy();
}

// Presses through the pointer at the centre of the button's rectangle rather than calling its
// handler, so whatever lies on top can still catch the tap. True means only that the tap was made.
bool GameSession::Press(ScreenButton button, std::string& error) {
    // Indexed by the value of ScreenButton, so the names must keep that enum's order.
    static constexpr const char* kNames[] = {"start", "continue", "restart"};
    const Engine::Button* found = FindButton(button);
    if (!found || !found->GetGameObject().ActiveInHierarchy()) {
        error = fmt::format("the {} button is not shown", kNames[static_cast<int>(button)]);
        return false;
    }
    const auto* rect = found->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) {
        error = fmt::format("the {} button has no rectangle to press", kNames[static_cast<int>(button)]);
        return false;
    }
    ReleasePointerAt(rect->GetScreenRect().Center());
    return true;
}

void GameSession::Pause() {
    runtime_->SetApplicationPaused(true);
}
void GameSession::Resume() {
    runtime_->SetApplicationPaused(false);
}

std::vector<std::string> GameSession::Dump() const {
    std::vector<std::string> lines;
    for (const Engine::GameObject* root : runtime_->scene.Roots())
        DumpObject(*root, "", lines);
    return lines;
}

// Safe to repeat, and it also works on a session that was never started, which has no entry object
// to destroy.
void GameSession::Stop() {
    if (stopped_ || !runtime_)
        return;
    stopped_ = true;
    if (entryObject_)
        Engine::Object::Destroy(entryObject_.Get());
    // No further frame is needed to finish the teardown. The analytics are sent after it, so
    // events recorded on the way out are included.
    runtime_->scene.FreeDestroyed();
    analytics_->SendBufferedEvents();
}

// Stays empty when the options turn keeping off. The reference is to the live list, which grows
// with each kept line and is emptied by ClearLog.
const std::vector<std::string>& GameSession::LogLines() const {
    return log_->lines_;
}
void GameSession::ClearLog() {
    log_->lines_.clear();
}
void GameSession::SetLineListener(std::function<void(std::string_view)> listener) {
    log_->listener_ = std::move(listener);
}

std::size_t GameSession::LiveObjectCount() const {
    return runtime_->scene.LiveObjectCount();
}

} // namespace Play
