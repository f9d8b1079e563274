#pragma once

#include "content/PackLoader.h"
#include "data/ContentProvider.h"
#include "engine/log/ILogSink.h"
#include "engine/scene/Ref.h"
#include "engine/services/AdMode.h"
#include "play/ScreenButton.h"
#include "play/SessionOptions.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
class Button;
class GameObject;
class IKeyValueStore;
class LocalAnalyticsService;
class LocalAdMediationService;
class LocalSocialService;
class LocalAttributionService;
} // namespace Engine

namespace Play {

// One running game: the engine runtime, the local store and services, the content pack and the scene
// with the entry component, exactly as the app starts it. Frames are stepped at 1/60 s on a manual
// clock; input goes through the real pointer, raycasts and buttons.
class GameSession {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Loads the content pack named in the options; on failure returns null and fills `errors`.
    static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::vector<std::string>& errors);
    // Plays a catalogue made elsewhere (tests build small ones in code).
    GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options);
    // Plays with a store made by the caller in place of the one the options' save path names (the web
    // build keeps the profile in the browser's storage); the session owns it. Null keeps it in memory.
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

    // Each of these runs one frame in which the pointer is released at the point.
    // Spot taps aim where the spot of the level being played projects through the main camera.
    bool TapSpot(int spotId, std::string& error);
    void TapPoint(glm::vec2 pixelTopLeft);
    // Fails when the screen's button is not active in the hierarchy.
    bool Press(ScreenButton button, std::string& error);

    void Pause();
    void Resume();

    // One line per live object, depth first in sibling order:
    // "scene: PATH active=1 pos=(X,Y,Z) fwd=(X,Y,Z) scale=(X,Y,Z)" and text="…" for text labels.
    std::vector<std::string> Dump() const;

    // Destroys the entry component (the game is torn down) and sends pending analytics. Idempotent.
    void Stop();
    bool Stopped() const { return stopped_; }

    Engine::Runtime& Runtime() const { return *runtime_; }
    const GameData::ContentProvider& Content() const { return *content_; }
    // The running level index as the game saved it at the level's start.
    int CurrentLevelIndex() const;
    const GameData::LevelInfo& CurrentLevel() const;
    std::optional<glm::vec2> SpotScreenPoint(int spotId) const;
    // The button of a screen, or null when that screen does not exist.
    Engine::Button* FindButton(ScreenButton button) const;
    bool IsButtonActive(ScreenButton button) const;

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

private:
    class SessionLog;
    // Makes the store once the session's log is in place, so that the store's own warnings reach it.
    struct StoreMaker {
        std::function<std::unique_ptr<Engine::IKeyValueStore>()> make;
    };

    GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options,
                const StoreMaker& storeMaker);

    void BuildScene();
    void ReleasePointerAt(glm::vec2 point);

    SessionOptions options_;
    std::unique_ptr<SessionLog> log_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<GameData::ContentProvider> content_;
    std::unique_ptr<Engine::IKeyValueStore> store_;
    std::unique_ptr<Engine::LocalAnalyticsService> analytics_;
    std::unique_ptr<Engine::LocalAdMediationService> ads_;
    std::unique_ptr<Engine::LocalSocialService> social_;
    std::unique_ptr<Engine::LocalAttributionService> attribution_;
    Engine::Ref<Engine::GameObject> entryObject_;
    bool started_ = false;
    bool stopped_ = false;
};

} // namespace Play
