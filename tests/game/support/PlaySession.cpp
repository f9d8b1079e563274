/*
 * Opens a game session from the given options, starts it, and turns each player action into a call
 * on the probe, which fails the running test when the probe refuses. The constructor has to
 * succeed before any other method is used, because the session and the probe both stay null when
 * opening fails. Input goes through the probe, while waiting, the log, the analytics events, the
 * store and the scene are reached through the session.
 */
#include "PlaySession.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/progress/CalendarDay.h"

#include <algorithm>

namespace TestSupport {

PlaySession::PlaySession(const Options& options) {
    Host::SessionOptions session;
    session.contentDir = SPOTFIGHT_CONTENT_DIR;
    session.adMode = options.ads;
    for (const auto& level : options.levels)
        session.pack.levelOverrides.push_back(level);
    if (options.today)
        session.today = Game::CalendarDay::Parse(*options.today);
    std::vector<std::string> errors;
    session_ = Host::GameSession::Open(session, errors);
    // ASSERT_* returns a value, which a constructor may not do, so the failure is recorded by hand
    // and the constructor leaves early.
    if (!session_) {
        ADD_FAILURE() << ::testing::PrintToString(errors);
        return;
    }
    if (options.levelIndex)
        session_->Store().SetString("GameProfile",
                                    "{\"levelIndex\":" + std::to_string(*options.levelIndex) + "}");
    for (const auto& [key, value] : options.stored)
        session_->Store().SetString(key, value);
    session_->Start();
    probe_ = std::make_unique<Host::SessionProbe>(*session_);
}

bool PlaySession::TryPress(Host::ScreenButton button, std::string& error) {
    return probe_->Press(button, error);
}

void PlaySession::Press(Host::ScreenButton button) {
    std::string error;
    // ASSERT_TRUE leaves only this helper: the calling test is marked failed but runs on.
    ASSERT_TRUE(probe_->Press(button, error)) << error;
}

void PlaySession::PressLevel(int number) {
    std::string error;
    ASSERT_TRUE(probe_->PressLevel(number, error)) << error;
}

void PlaySession::Tap(int spot) {
    std::string error;
    ASSERT_TRUE(probe_->TapSpot(spot, error)) << error;
}

void PlaySession::Fight(int spot) {
    Tap(spot);
    // Past the fight's effects too, which go three seconds after it starts.
    session_->Wait(4.5);
}

std::vector<std::string> PlaySession::Board(const std::vector<std::string>& leaveOut) {
    std::vector<std::string> lines;
    for (std::string& line : probe_->Dump())
        if (std::none_of(leaveOut.begin(), leaveOut.end(),
                         [&](const std::string& part) { return line.find(part) != std::string::npos; }))
            lines.push_back(std::move(line));
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool PlaySession::Logged(const std::string& part) const {
    const auto& lines = session_->LogLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::vector<std::string> PlaySession::EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : session_->Analytics().SentEvents())
        names.push_back(event.name);
    return names;
}

std::string PlaySession::Text(const std::string& objectName) const {
    std::string found;
    session_->Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        // The walk goes on after a match, so the first non-empty text wins; a matching object
        // without a text, or with an empty one, leaves the search open.
        if (!found.empty() || object.Name() != objectName || !object.ActiveInHierarchy())
            return;
        if (const auto* text = object.GetComponentInChildren<Engine::Text>())
            found = text->text;
    });
    return found;
}

std::string PlaySession::Stored(const std::string& key) const {
    // A key that was not stored and a key stored as an empty string both read as "".
    return session_->Store().GetString(key).value_or("");
}

} // namespace TestSupport
