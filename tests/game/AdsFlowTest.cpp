/*
 * Plays the real game session with its bundled content and checks how ads fit into the flow of
 * levels. A bot wins levels, a probe presses screen buttons and taps spots, and the session's log,
 * the ad service's call counts and the time scale show the result. One test lets the ad close
 * itself after a set time; the other closes it by hand, so that it can compare the fighter's
 * position before, during and after the ad.
 */
#include "data/LevelInfo.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalAdMediationService.h"
#include "game/player/PlayerView.h"
#include "host/GameSession.h"
#include "host/bot/Bot.h"
#include "host/script/SessionProbe.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Load errors become test failures but don't end the test, and the returned pointer may be null,
// so callers assert on it before use. With 0.0 the second test's ad stays up until it is closed by
// hand.
std::unique_ptr<Host::GameSession> OpenBundled(double adAutoCloseSeconds) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.adAutoCloseSeconds = adAutoCloseSeconds;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e;
    return session;
}

// rfind with position 0 can match only at the start of a line, so the prefix has to include the
// level, such as "info: ".
long CountLines(const Host::GameSession& session, const std::string& prefix) {
    const auto& lines = session.LogLines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The ASSERT macros return from this helper alone, not from the calling test, which goes on after
// a failed win with the failure recorded.
void WinLevel(Host::GameSession& session) {
    Host::Bot bot(session, 1);
    const auto result = bot.Run();
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.levelsWon, 1) << "level index " << session.CurrentLevelIndex();
}

// Takes the first live object with a PlayerView; the flag makes the remaining visits do nothing.
// If there is none, a failure is recorded and the zero vector is returned.
glm::vec3 FighterPosition(const Host::GameSession& session) {
    glm::vec3 position(0.0f);
    bool found = false;
    session.Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (!found && object.GetComponent<Game::PlayerView>()) {
            position = object.GetTransform().Position();
            found = true;
        }
    });
    EXPECT_TRUE(found) << "no fighter in the scene";
    return position;
}

// With the bundled settings (first display index 2, frequency 1) the first continue reaches the
// controller's first milestone, which never shows an ad; the second continue brings the interstitial.
TEST(AdsFlow, BundledSettingsShowTheStartBannerAndAnInterstitialAfterTheSecondContinue) {
    auto session = OpenBundled(3.0);
    ASSERT_TRUE(session);
    session->Start();
    session->Wait(1.5);
    EXPECT_EQ(
        CountLines(*session, "info: Ad try to start. Type: BANNER, placement: on_game_start, result: True"),
        1);
    EXPECT_EQ(session->Ads().AppKey(), "local-test-app-key");

    std::string error;
    WinLevel(*session);
    ASSERT_TRUE(Host::SessionProbe(*session).Press(Host::ScreenButton::Continue, error)) << error;
    session->Wait(2.0);
    EXPECT_EQ(session->Ads().Calls().showInterstitial, 0) << "the first milestone shows nothing";

    WinLevel(*session);
    // Cleared after the win and before the press, so the counts of 1 below cover only what the
    // second continue causes.
    session->ClearLog();
    ASSERT_TRUE(Host::SessionProbe(*session).Press(Host::ScreenButton::Continue, error)) << error;
    session->Step(2);
    EXPECT_EQ(session->Ads().Calls().showInterstitial, 1);
    ASSERT_TRUE(session->Ads().IsShowingFullScreenAd());
    const std::string tryToStart =
        "info: Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: True";
    EXPECT_EQ(CountLines(*session, "info: Ad show request. Type: INTERSTITIAL, placement: on_level_complete, "
                                   "result: True"),
              1);
    EXPECT_EQ(CountLines(*session, tryToStart), 1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

    // Game time is at a standstill here, so the wait can end the ad only because its closing runs
    // on real time; 3.5 s leave half a second to spare.
    session->Wait(3.5); // the local ad closes itself after 3 s of real time
    EXPECT_FALSE(session->Ads().IsShowingFullScreenAd());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(session->Ads().Calls().loadInterstitial, 2)
        << "the next interstitial is loaded after the close";
    for (const auto& line : session->LogLines())
        EXPECT_EQ(line.find("local-test-app-key"), std::string::npos) << line;
}

// While a full-screen ad is up, game time stands still: a fighter on its way to a spot stops where it is
// and runs on once the ad is closed.
TEST(AdsFlow, FighterMidRunDoesNotMoveWhileTheAdIsUp) {
    auto session = OpenBundled(0.0);
    ASSERT_TRUE(session);
    session->Start();
    session->Wait(1.5); // the first interstitial is ready
    std::string error;
    ASSERT_TRUE(Host::SessionProbe(*session).Press(Host::ScreenButton::Start, error)) << error;
    session->Step(2);

    // The first spot of a computed solution is tapped, which gives the fighter a place to run to
    // in whichever level is current.
    const auto solved = Levels::Solve(session->CurrentLevel());
    ASSERT_FALSE(solved.order.empty());
    ASSERT_TRUE(Host::SessionProbe(*session).TapSpot(solved.order.front(), error)) << error;
    session->Step(20);
    const glm::vec3 before = FighterPosition(*session);
    session->Step(3);
    // Guards the check made under the ad: a fighter that was already standing still would pass it
    // without proving anything.
    ASSERT_NE(FighterPosition(*session), before) << "the fighter should be running";

    // Called on the service directly, which skips the milestone, cooldown and frequency rules;
    // only the effect of an ad being up matters here.
    session->Ads().ShowInterstitial();
    session->Step(2);
    ASSERT_TRUE(session->Ads().IsShowingFullScreenAd());
    ASSERT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Read after the ad is up, because the fighter may still move in the frames before time stops.
    // The later comparison can be exact, since a halted fighter's coordinates must not change at
    // all.
    const glm::vec3 frozen = FighterPosition(*session);
    session->Step(120);
    EXPECT_EQ(FighterPosition(*session), frozen);

    session->Ads().CloseFullScreenAd();
    // Two frames let the close take effect before the time scale is read; three more give the
    // fighter time to move away from the frozen position.
    session->Step(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    session->Step(3);
    EXPECT_NE(FighterPosition(*session), frozen) << "the fighter runs on after the ad";
}

} // namespace
