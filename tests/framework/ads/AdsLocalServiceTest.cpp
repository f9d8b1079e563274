/*
 * Drives the ads controller against the engine's LocalAdMediationService, so loads, shows and
 * failures arrive from the service as frames pass instead of being scripted by the test. A test
 * raises the fixture's triggers, steps frames, then compares the whole journal. Since each entry
 * carries the time scale at the moment it was written, one list checks both the order of events
 * and the point where time stops. The journal is cleared between phases, so a list holds only what
 * happened since the last clear.
 */
#include "AdsFixture.h"

#include "engine/core/Time.h"
#include "engine/services/AdMediationService.h"
#include "engine/services/LocalAdMediationService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The controller against the engine's local mediation service, stepped frame by frame.
class AdsLocalServiceTest : public AdsTest::AdsFixture {
protected:
    // The service is registered here because the controller is made later, by Create in the test
    // body, and has to find it by then.
    AdsLocalServiceTest() { runtime.services.SetAds(&service); }
    // Disposing in this body, before members are destroyed, lets the controller go while `service`
    // is still alive.
    ~AdsLocalServiceTest() override {
        if (entity)
            entity->Dispose();
    }

    // Steps are 1/60 s, so 60 frames make one second and the 90 of Settle make 1.5 seconds.
    void Frames(int count) { runtime.StepFrames(count, 1.0 / 60.0); }
    // Long enough for every pending load and report of the local service.
    void Settle() { Frames(90); }

    Engine::LocalAdMediationService service;
};

TEST_F(AdsLocalServiceTest, FilledInterstitialStopsTimeUntilClosedThenTheNextOneLoads) {
    Create(Customizable());
    EXPECT_EQ(service.AppKey(), "secret-app-key");
    Settle();
    EXPECT_EQ(journal.Entries(), (Strings{"log [AdsControllerPMBase] Rewarded ad is ready @1",
                                          "log [AdsControllerPMBase] Interstitial is ready @1"}));
    journal.Clear();

    // The start-up loads have settled, so the interstitial is ready when the second milestone asks
    // for it.
    PassFirstMilestone(1);
    onInterstitialMilestoneReached.Notify(2);
    Frames(2);
    // Every entry ends in "@1": for an interstitial, time stops only after the start has been
    // notified and logged.
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"notice check INTERSTITIAL on_level_complete True @1",
                 "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: True @1",
                 "notice start INTERSTITIAL on_level_complete True @1",
                 "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: True @1"}));
    ASSERT_TRUE(service.IsShowingFullScreenAd());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

    // Two seconds' worth of frames must add nothing to game time while the scale is 0.
    const double gameTime = Engine::Time::GameTime();
    Frames(120);
    EXPECT_EQ(Engine::Time::GameTime(), gameTime) << "game time stands still while the ad is up";

    journal.Clear();
    service.CloseFullScreenAd();
    // A single frame after the close is enough to restore the time scale and request the next
    // load; its ready line needs the longer Settle below.
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(service.Calls().loadInterstitial, 2) << "one at start, one after the close";
    Settle();
    EXPECT_EQ(journal.Entries(), (Strings{"log [AdsControllerPMBase] Interstitial is ready @1"}));
}

TEST_F(AdsLocalServiceTest, NoFillReportsTheFailedBannerAndInterstitialInOrder) {
    // Set before Create, because the banner is already requested while the controller is being
    // created.
    service.SetMode(Engine::AdMode::NoFill);
    auto s = Customizable();
    s.showBannerAtStart = true;
    Create(s);
    EXPECT_EQ(service.Calls().loadBanner, 1);
    EXPECT_EQ(service.LastBannerPosition(), Engine::BannerPosition::Bottom);
    Settle();
    EXPECT_EQ(journal.Entries(),
              (Strings{"notice start BANNER on_game_start False @1",
                       "log Ad try to start. Type: BANNER, placement: on_game_start, result: False @1",
                       "log Mediation banner ad load failed. code 509: No ads to show @1"}));
    journal.Clear();

    PassFirstMilestone(1);
    onInterstitialMilestoneReached.Notify(2);
    Settle();
    // Nothing is loaded, so the check says False, yet the show still goes to the service. Its
    // refusal, code 520, is logged first and only then the start with result False. Time never
    // stops.
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"notice check INTERSTITIAL on_level_complete False @1",
                 "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: False @1",
                 "log Mediation interstitial ad load failed. code 520: No interstitial is ready to show @1",
                 "notice start INTERSTITIAL on_level_complete False @1",
                 "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: False @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsLocalServiceTest, FailShowReportsTheFailedInterstitialAndRewardedShows) {
    service.SetMode(Engine::AdMode::FailShow);
    Create(Customizable());
    Settle();
    journal.Clear();

    // Both requests are raised without a frame between them. Loading worked in this mode, so both
    // checks say True and are recorded before either failure; the failures then follow in request
    // order.
    PassFirstMilestone(1);
    onInterstitialMilestoneReached.Notify(2);
    onRewardedAdRequest.Notify("revive");
    Settle();
    EXPECT_EQ(
        journal.Entries(),
        (Strings{
            "notice check INTERSTITIAL on_level_complete True @1",
            "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: True @1",
            "notice check REWARDED revive True @1",
            "log Ad show request. Type: REWARDED, placement: revive, result: True @1",
            "log Mediation interstitial ad load failed. code 530: The interstitial could not be shown @1",
            "notice start INTERSTITIAL on_level_complete False @1",
            "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: False @1",
            "log Mediation rewarded ad load failed. code 530: The rewarded video could not be shown @1",
            "notice start REWARDED revive False @1",
            "log Ad try to start. Type: REWARDED, placement: revive, result: False @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsLocalServiceTest, RewardedVideoStopsTimeAndItsRewardRestartsTheCooldown) {
    Create(Customizable(0, 30.0f, 1));
    service.SetAutoCloseSeconds(5.0);
    Settle();
    PassFirstMilestone(1);
    journal.Clear();

    onRewardedAdRequest.Notify("revive");
    Frames(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Five seconds of auto-close at 60 frames each, plus five spare frames. The video closes
    // although the time scale is 0, so its countdown does not depend on scaled time.
    Frames(5 * 60 + 5);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // Unlike an interstitial, the video stops time between the start notice (@1) and its log line
    // (@0), and the reward is reported before time runs again.
    EXPECT_EQ(journal.Entries(),
              (Strings{"notice check REWARDED revive True @1",
                       "log Ad show request. Type: REWARDED, placement: revive, result: True @1",
                       "notice start REWARDED revive True @1",
                       "log Ad try to start. Type: REWARDED, placement: revive, result: True @0",
                       "notice watch REWARDED revive True @0",
                       "log Ad watch. Type: REWARDED, placement: revive, result: True @0"}));

    journal.Clear();
    // Only about five of the 30 seconds have passed. The milestone is dropped before the
    // availability check, so not even a check notice appears.
    onInterstitialMilestoneReached.Notify(2);
    EXPECT_TRUE(journal.Entries().empty()) << "within the cooldown of the granted reward";
}

TEST_F(AdsLocalServiceTest, AdsDisabledHidesTheBannerShownAtStart) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    Create(s);
    Settle();
    // Without a banner here, the null check after disabling would prove nothing.
    ASSERT_NE(service.Banner(), nullptr);
    // No frame is stepped before the checks, so the banner must be hidden within this call.
    adsDisabled.SetValue(true);
    EXPECT_EQ(service.Banner(), nullptr);
    EXPECT_EQ(service.Calls().hideBanner, 1);
}

} // namespace
