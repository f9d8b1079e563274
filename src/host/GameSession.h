#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Ref.h"
#include "host/FrameDriver.h"
#include "host/LabelPlacer.h"
#include "host/SessionOptions.h"
#include "host/SoundDirector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
class GameObject;
class IKeyValueStore;
class LocalAnalyticsService;
class LocalAdMediationService;
class LocalSocialService;
class LocalAttributionService;
} // namespace Engine

namespace Game {
class GameEntity;
enum class GameState : int;
enum class PlayerState : int;
} // namespace Game

namespace Host {

// One running game, the composition root of every front-end: the engine runtime, the platform's save
// store, the local services, the content pack and the scene with the entry component, exactly as the
// app starts it. Its frame driver takes the platform's input and frames (the window's, the page's);
// headless, Step runs frames of exactly 1/60 s through the same driver.
class GameSession {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Loads the content pack named in the options and opens the platform's save store (the options'
    // save file natively); on failure returns null and fills `errors`.
    static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::vector<std::string>& errors);
    // Plays a catalogue made elsewhere (tests build small ones in code), with the platform's store.
    GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options);
    // Plays with a store made by the caller (the session owns it). Null keeps the profile in memory.
    GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options,
                std::unique_ptr<Engine::IKeyValueStore> store);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs the first frame: the entry component starts and builds the game.
    void Start();
    void Step(long frames = 1);
    // Runs frames covering this much time, 60 a second, rounded up.
    void Wait(double seconds);

    // Destroys the entry component (the game is torn down) and sends pending analytics. Idempotent.
    void Stop();
    bool Stopped() const { return stopped_; }

    FrameDriver& Driver() { return driver_; }
    const SessionOptions& Options() const { return options_; }
    Engine::Runtime& Runtime() const { return *runtime_; }
    const GameData::ContentProvider& Content() const { return *content_; }

    // Read-only views of the running game, as the game itself holds them; null or empty before the
    // first frame and after Stop.
    const Game::GameEntity* Game() const;
    std::optional<Game::GameState> Phase() const;
    // The fighter's state while a level is loaded.
    std::optional<Game::PlayerState> Player() const;
    // The level index the game plays (0 while no game runs).
    int CurrentLevelIndex() const;
    // The level being played (the pack's first while no game runs).
    const GameData::LevelInfo& CurrentLevel() const;
    // The object every screen of the game is shown under; null before the first frame.
    const Engine::GameObject* UiRoot() const { return uiRoot_.Get(); }

    const std::vector<std::string>& LogLines() const;
    void ClearLog();
    // Called for every log line as it is written.
    void SetLineListener(std::function<void(std::string_view text)> listener);

    std::size_t LiveObjectCount() const;
    Engine::IKeyValueStore& Store() const { return *store_; }
    Engine::LocalAnalyticsService& Analytics() const { return *analytics_; }
    Engine::LocalAdMediationService& Ads() const { return *ads_; }
    Engine::LocalSocialService& Social() const { return *social_; }
    Engine::LocalAttributionService& Attribution() const { return *attribution_; }
    // Where the game's sound events go; a front-end with an output starts its mixer.
    SoundDirector& Sound() const { return *sound_; }
    // The world labels as drawn; taps on them reach their figures' spots.
    LabelPlacer& Labels() const { return *labels_; }

private:
    class SessionLog;

    void BuildScene();

    SessionOptions options_;
    std::unique_ptr<SessionLog> log_;
    std::unique_ptr<Engine::Runtime> runtime_;
    FrameDriver driver_;
    std::unique_ptr<GameData::ContentProvider> content_;
    std::unique_ptr<Engine::IKeyValueStore> store_;
    std::unique_ptr<Engine::LocalAnalyticsService> analytics_;
    std::unique_ptr<Engine::LocalAdMediationService> ads_;
    std::unique_ptr<Engine::LocalSocialService> social_;
    std::unique_ptr<Engine::LocalAttributionService> attribution_;
    std::unique_ptr<SoundDirector> sound_;
    std::unique_ptr<LabelPlacer> labels_;
    Engine::Ref<Engine::GameObject> entryObject_;
    Engine::Ref<Engine::GameObject> uiRoot_;
    bool started_ = false;
    bool stopped_ = false;
};

} // namespace Host
