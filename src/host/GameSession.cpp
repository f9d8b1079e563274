/*
 * Wires one playable game together and runs it from the first frame to teardown. The constructor
 * makes the runtime and plugs the log, store and local services into it; Start then builds the
 * scene and runs a frame, in which the entry component creates the game. Later frames pass through
 * the frame driver, whether a host or Step asks for them. The accessors hold no copy of the game's
 * state: they walk from the entry object to the live game each time, and give null, empty or a
 * fallback when a link is absent. Stop ends frames for good, and the destructor calls it before
 * releasing the runtime.
 */
#include "host/GameSession.h"

#include "host/PackFont.h"

#include "content/PackLoader.h"

#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/log/Log.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/async/MainThreadQueue.h"
#include "game/EnterPoint.h"
#include "game/GameComponents.h"
#include "game/GameEntity.h"
#include "game/Root.h"
#include "game/RootEntity.h"
#include "game/level/LevelEntity.h"
#include "host/PackFont.h"
#include "platform/SaveStore.h"
#include "startup/AttributionInitializer.h"
#include "startup/SocialSdkInitializer.h"

#include <cmath>
#include <functional>

namespace Host {

// Keeps the session's log lines, tells a listener, and forwards to the app's output; the sink of the
// session's runtime.
class GameSession::SessionLog final : public Engine::ILogSink {
public:
    SessionLog(Engine::ILogSink* output, bool keep)
        : output_(output)
        , keep_(keep) {}

    // The kept line carries the level name as a prefix, while the listener gets the bare text and
    // the output gets level and text apart. With keep off, lines_ stays empty but the other two
    // still receive every line.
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
    Engine::ILogSink* output_;
    bool keep_;
};

namespace {

// Registers the components itself because the public constructors can be used without Open.
std::unique_ptr<Engine::Runtime> MakeRuntime(const SessionOptions& options) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Engine::Runtime::Settings settings;
    settings.screenWidth = options.width;
    settings.screenHeight = options.height;
    settings.seed = options.seed;
    return std::make_unique<Engine::Runtime>(settings);
}

} // namespace

std::unique_ptr<GameSession> GameSession::Open(const SessionOptions& options,
                                               std::vector<std::string>& errors) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    auto loaded = Content::LoadPack(options.contentDir, options.pack);
    // Faults are copied out even when the pack is usable, so a non-null session can come with a
    // non-empty errors list. Only Ok decides whether the session is made.
    for (const auto& fault : loaded.faults)
        errors.push_back(fault.ToString());
    if (!loaded.Ok())
        return nullptr;
    return std::make_unique<GameSession>(std::move(loaded.value), options);
}

// The null store makes the other constructor open the platform's save store from the options.
GameSession::GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options)
    : GameSession(std::move(content), options, nullptr) {}

// Members are initialised in the order the header declares them: the log first, then the runtime,
// then the driver that keeps a reference to it. Moving these declarations would bind the driver to
// a runtime not yet made.
GameSession::GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options,
                         std::unique_ptr<Engine::IKeyValueStore> store)
    : options_(options)
    , log_(std::make_unique<SessionLog>(options.logOutput, options.keepLog))
    , runtime_(MakeRuntime(options))
    , driver_(*runtime_)
    , content_(std::move(content)) {
    // Makes this session's runtime the current one for the services created below.
    const Engine::Runtime::Scope scope(*runtime_);
    Engine::SessionServices& services = runtime_->services;
    services.SetLogSink(log_.get());
    runtime_->AddFrameHook([] { Vessik::Extensions::Async::MainThreadQueue::Drain(); });

    // The store is made once the session's log is in place, so that its own warnings reach it.
    store_ = store ? std::move(store) : Platform::OpenSaveStore(options.savePath, options.saveDurability);
    services.SetStore(store_.get());

    analytics_ = options.analyticsFile
                     ? std::make_unique<Engine::LocalAnalyticsService>(*options.analyticsFile)
                     : std::make_unique<Engine::LocalAnalyticsService>();
    services.SetAnalytics(analytics_.get());
    ads_ = std::make_unique<Engine::LocalAdMediationService>(options.adMode);
    ads_->SetAutoCloseSeconds(options.adAutoCloseSeconds);
    services.SetAds(ads_.get());
    social_ = std::make_unique<Engine::LocalSocialService>();
    services.SetSocial(social_.get());
    attribution_ = std::make_unique<Engine::LocalAttributionService>();
    services.SetAttribution(attribution_.get());
    // Needs the content and the ads service, so both must exist by this point.
    sound_ = std::make_unique<SoundDirector>(content_->Sounds(), *runtime_, *ads_);
    sound_->SetLog(options.soundLog);
    services.SetSound(sound_.get());
    // The hook captures this, which holds because a session can be neither copied nor moved.
    runtime_->AddFrameHook([this] { sound_->Update(); });
    labels_ = std::make_unique<LabelPlacer>(*runtime_, PackFont(options.contentDir));
    services.SetLabels(labels_.get());
}

// Members would otherwise be destroyed in reverse order of declaration, taking the services, store
// and content away before the runtime whose scene still uses them.
GameSession::~GameSession() {
    Stop();
    // The scene goes before the services and the store its components talk to.
    runtime_.reset();
}

void GameSession::BuildScene() {
    Engine::Scene& scene = runtime_->scene;
    Engine::GameObject* uiRoot = scene.CreateGameObject("UIRoot");
    uiRoot_ = uiRoot;
    uiRoot->AddComponent<Engine::RectTransform>()->Stretch();
    // The bundled screens are laid out for a 720×1280 portrait screen.
    auto* canvas = uiRoot->AddComponent<Engine::Canvas>();
    canvas->referenceResolution = {720.0f, 1280.0f};
    // Landscape is laid out for its own shape, so texts keep a size made for reading.
    canvas->wideReferenceResolution = {1600.0f, 900.0f};

    Engine::GameObject* social = scene.CreateGameObject("SocialSdkInitializer");
    social->AddComponent<Game::SocialSdkInitializer>();
    Engine::GameObject* attribution = scene.CreateGameObject("AttributionInitializer");
    attribution->AddComponent<Game::AttributionInitializer>()->ApiKey =
        content_->Settings().ServicesSettings().attributionApiKey;

    Engine::GameObject* entryObject = scene.CreateGameObject("EnterPoint");
    entryObject_ = entryObject;
    auto* entry = entryObject->AddComponent<Game::EnterPoint>();
    // The entry component gets its content and root here, before Start runs the first frame.
    entry->Configure(content_.get(), &uiRoot->GetTransform());
}

void GameSession::Start() {
    if (started_)
        return;
    started_ = true;
    const Engine::Runtime::Scope scope(*runtime_);
    // Set before the scene is built, so no component is created under another day.
    Game::CalendarDay::SetToday(options_.today);
    BuildScene();
    Step(1);
}

// Each frame is 1/60 s, below the driver's 0.1 s cap, so none is shortened. Zero or a negative
// count runs nothing, and after Stop the driver refuses the frames.
void GameSession::Step(long frames) {
    for (long i = 0; i < frames; ++i)
        driver_.OnFrame(kFrameSeconds);
}

void GameSession::Wait(double seconds) {
    // The small subtraction keeps a rounding error just above a whole number from adding a frame.
    // For 0.5 s this gives 30 frames; for 0.51 s, 30.6 rounds up to 31.
    Step(static_cast<long>(std::ceil(seconds * 60.0 - 1e-9)));
}

// Any link of the chain can be null before the entry component has built the game. A disposed game
// counts as none, so callers don't read from one being torn down.
const Game::GameEntity* GameSession::Game() const {
    if (stopped_ || !entryObject_)
        return nullptr;
    const auto* entry = entryObject_->GetComponent<Game::EnterPoint>();
    const Game::Root* root = entry ? entry->GetRoot() : nullptr;
    const Game::RootEntity* rootEntity = root ? root->Entity() : nullptr;
    const Game::GameEntity* game = rootEntity ? rootEntity->Game() : nullptr;
    return game && !game->IsDisposed() ? game : nullptr;
}

std::optional<Game::GameState> GameSession::Phase() const {
    const Game::GameEntity* game = Game();
    return game ? std::optional(game->CurrentGameState().Value()) : std::nullopt;
}

std::optional<Game::PlayerState> GameSession::Player() const {
    const Game::GameEntity* game = Game();
    const Game::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
    // A game can run with no level loaded, so this can be empty while Phase has a value.
    return level && !level->IsDisposed() ? std::optional(level->CurrentPlayerState().Value()) : std::nullopt;
}

int GameSession::CurrentLevelIndex() const {
    const Game::GameEntity* game = Game();
    return game ? game->LevelIndex().Value() : 0;
}

// Returns a reference in every case: the level in play, else the pack's first, else a static empty
// one that outlives the call.
const GameData::LevelInfo& GameSession::CurrentLevel() const {
    const Game::GameEntity* game = Game();
    const GameData::LevelInfo* playing = game ? game->CurrentLevelInfo().Value() : nullptr;
    if (playing != nullptr)
        return *playing;
    // A first level that cannot be read (its fault logged) shows as an empty board.
    static const GameData::LevelInfo none;
    const GameData::LevelInfo* first = content_->Level(0);
    return first != nullptr ? *first : none;
}

void GameSession::Stop() {
    if (stopped_ || !runtime_)
        return;
    // Set before the teardown, so that Game and the accessors built on it already answer as
    // stopped while the entry object is being destroyed.
    stopped_ = true;
    const Engine::Runtime::Scope scope(*runtime_);
    driver_.SetRunning(false);
    if (entryObject_)
        Engine::Object::Destroy(entryObject_.Get());
    // No later frame will run to clear the destroyed objects, so they are freed here. Analytics go
    // out after this, which includes events recorded during the teardown.
    runtime_->scene.FreeDestroyed();
    analytics_->SendBufferedEvents();
}

// This is the live list, so it grows as lines are written and empties on ClearLog.
const std::vector<std::string>& GameSession::LogLines() const {
    return log_->lines_;
}
void GameSession::ClearLog() {
    log_->lines_.clear();
}
// Replaces the previous listener; an empty function ends the listening.
void GameSession::SetLineListener(std::function<void(std::string_view)> listener) {
    log_->listener_ = std::move(listener);
}

// Still works after Stop, which keeps the runtime, so it can show what the teardown left in the
// scene.
std::size_t GameSession::LiveObjectCount() const {
    return runtime_->scene.LiveObjectCount();
}

} // namespace Host
