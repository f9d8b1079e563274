/*
 * Drives the ads controller from both sides: the tests notify the game's triggers, raise the
 * mediation service's events by hand, and compare a journal that holds service calls, notices and
 * log lines in the order they happened. The number after the @ in an entry is the time scale at
 * that moment, so the journal also shows between which entries time was stopped. The controller
 * carries state from step to step, such as the first milestone, the last placement and the
 * cooldown clock, so the order of the steps in a test matters.
 */
#include "AdsFixture.h"
#include "RecordingAdMediationService.h"

#include "engine/core/Time.h"
#include "engine/services/AdMediationService.h"
#include "framework/ads/AdsControllerPmMediation.h"
#include "framework/ads/ManualInterstitialStrategy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The adapter against a service whose events the test raises by hand.
class AdsControllerTest : public AdsTest::AdsFixture {
protected:
    // Installed before a test body can call Create, so the controller finds this service when it
    // registers its handlers.
    AdsControllerTest() { runtime.services.SetAds(&service); }
    ~AdsControllerTest() override {
        // The service is a member of this class and dies right after this body, while the
        // inherited entity lives on. It is disposed here so that it withdraws its handlers while
        // the service still exists. The pointer is null when construction threw.
        if (entity)
            entity->Dispose();
    }

    // Creates the controller and forgets what its start-up did.
    void CreateQuiet(const GameData::AdsSettings& s) {
        Create(s);
        // Start-up writes its own service entries, which would otherwise stand at the head of the
        // expected lists.
        journal.Clear();
    }

    // Shares the inherited journal, so that its calls are interleaved with the notices and log
    // lines.
    AdsTest::RecordingAdMediationService service{journal};
    // Must stay below service: members are initialized in declaration order, and this reference
    // binds into it.
    Engine::AdMediationEvents& events = service.events;
};

TEST_F(AdsControllerTest, InitStartsTheServiceThenAsksForTheStartBannerOnceAllHandlersAreRegistered) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    Create(s);
    EXPECT_EQ(journal.Entries(), (Strings{"svc Init @1", "svc ValidateIntegration @1",
                                          "svc LoadInterstitial @1", "svc LoadBanner Banner Bottom @1"}));
    // These are the 6 banner, 7 interstitial and 8 rewarded video events raised in the tests
    // below. With 21 handlers in place before the load, a service that answers at once would still
    // be heard.
    EXPECT_EQ(service.HandlersAtBannerLoad(), 6u + 7u + 8u);
    EXPECT_EQ(service.AppKey(), "secret-app-key") << "the app key is passed through to the service";
}

TEST_F(AdsControllerTest, WithoutTheStartBannerSettingNoBannerIsLoaded) {
    Create(Customizable());
    EXPECT_EQ(journal.Entries(),
              (Strings{"svc Init @1", "svc ValidateIntegration @1", "svc LoadInterstitial @1"}));
}

TEST_F(AdsControllerTest, StrategyValueOutsideTheEnumerationFailsConstructionAndBuildsNothing) {
    auto s = Customizable();
    for (int value : {2, -1, 99}) {
        s.interstitialAdsStrategy = static_cast<GameData::InterstitialAdsStrategy>(value);
        EXPECT_THROW(Create(s), std::out_of_range) << "value " << value;
    }
    EXPECT_TRUE(journal.Entries().empty()) << "the service was never reached";
    // A failed construction must leave no handler behind that could later call into an object that
    // was never finished.
    EXPECT_EQ(service.HandlerCount(), 0u);
}

TEST_F(AdsControllerTest, FirstMilestoneShowsNothingAndARepeatedIndexShowsNothing) {
    onInterstitialMilestoneReached.Notify(7); // before construction: not replayed to the controller
    CreateQuiet(Customizable());
    // If the earlier 7 were replayed, it would count as the first milestone and this 1 would
    // already show an ad.
    onInterstitialMilestoneReached.Notify(1);
    EXPECT_TRUE(journal.Entries().empty()) << "the first milestone never shows an ad";
    onInterstitialMilestoneReached.Notify(2);
    onInterstitialMilestoneReached.Notify(2);
    onInterstitialMilestoneReached.Notify(3);
    // Two groups of three entries, for the milestones 2 and 3; the second notification of 2 adds
    // none.
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"notice check INTERSTITIAL on_level_complete True @1",
                 "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: True @1",
                 "svc ShowInterstitial @1", "notice check INTERSTITIAL on_level_complete True @1",
                 "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: True @1",
                 "svc ShowInterstitial @1"}));
}

TEST_F(AdsControllerTest, InterstitialThatIsNotReadyIsStillShownAndItsCheckCarriesFalse) {
    CreateQuiet(Customizable());
    PassFirstMilestone();
    // Changed after start-up, so the False below shows that readiness is asked for at the request
    // and not remembered from earlier.
    service.interstitialReady = false;
    onInterstitialMilestoneReached.Notify(2);
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"notice check INTERSTITIAL on_level_complete False @1",
                 "log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: False @1",
                 "svc ShowInterstitial @1"}));
}

// The start notice and its line come while time still runs; time stops after the line. Closing resumes
// time, restarts the cooldown clock and loads the next interstitial, in this order.
TEST_F(AdsControllerTest, InterstitialStopsTimeAfterItsLineAndClosingResumesRestartsTheClockAndReloads) {
    CreateQuiet(Customizable(0, 30.0f, 1));
    PassFirstMilestone();
    // This request supplies the placement on_level_complete, which the notices for the later ad
    // events repeat.
    onInterstitialMilestoneReached.Notify(2);
    journal.Clear();

    events.interstitialShowSucceeded.Raise();
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"notice start INTERSTITIAL on_level_complete True @1",
                 "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: True @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

    events.interstitialClicked.Raise();
    events.interstitialOpened.Raise();
    // The time scale is 0 during this step, so the cooldown has to be measured in real time.
    runtime.Step(4.0); // the ad runs for a while in real time
    journal.Clear();
    events.interstitialClosed.Raise();
    EXPECT_EQ(journal.Entries(), (Strings{"svc LoadInterstitial @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    // The clock restarted at the close (real time 4): a milestone 29.5 s later shows nothing, one at
    // 30 s does.
    journal.Clear();
    // Real time is now 33.5, which is 29.5 s after the close and still below the 30 s cooldown.
    runtime.Step(29.5);
    onInterstitialMilestoneReached.Notify(3);
    EXPECT_TRUE(journal.Entries().empty());
    // Brings the time since the close to exactly 30, so the limit itself already allows an ad. The
    // steps 4, 29.5 and 0.5 are exact in binary, so no rounding can tip the comparison.
    runtime.Step(0.5);
    // Needs a new index, because a repeated one shows nothing whatever the clock says.
    onInterstitialMilestoneReached.Notify(4);
    EXPECT_EQ(journal.Entries().back(), "svc ShowInterstitial @1");
}

TEST_F(AdsControllerTest, InterstitialClickIsItsWatch) {
    CreateQuiet(Customizable());
    PassFirstMilestone();
    onInterstitialMilestoneReached.Notify(2);
    journal.Clear();
    // No successful show is raised before the click, so the watch notice does not depend on an
    // earlier start notice.
    events.interstitialClicked.Raise();
    EXPECT_EQ(journal.Entries(),
              (Strings{"notice watch INTERSTITIAL on_level_complete True @1",
                       "log Ad watch. Type: INTERSTITIAL, placement: on_level_complete, result: True @1"}));
}

TEST_F(AdsControllerTest, WithoutTimeFreezeAdsNeverTouchTheTimeScale) {
    auto s = Customizable();
    s.freezeTimeDuringAd = false;
    CreateQuiet(s);
    // A scale other than 0 and 1 catches both mistakes: stopping would write 0 and resuming would
    // write 1. Starting from 1, a needless resume would go unnoticed.
    Engine::Time::SetTimeScale(0.5f);
    events.interstitialShowSucceeded.Raise();
    events.interstitialClosed.Raise();
    events.rewardedVideoStarted.Raise();
    events.rewardedVideoClosed.Raise();
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
}

TEST_F(AdsControllerTest, FailedInterstitialShowWritesItsLineBeforeTheStartNoticeAndStopsNothing) {
    CreateQuiet(Customizable());
    PassFirstMilestone();
    onInterstitialMilestoneReached.Notify(2);
    journal.Clear();
    events.interstitialShowFailed.Raise(Engine::AdError{509, "No ads to show"});
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"log Mediation interstitial ad load failed. code 509: No ads to show @1",
                 "notice start INTERSTITIAL on_level_complete False @1",
                 "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: False @1"}));
    // Nothing in this test closes an ad, so a stop made by the failed show would still be visible
    // here.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsControllerTest, BannerNoticesCarryTheStartLabelAndAFailedLoadWritesItsLineAfterTheNotice) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    // The journal is cleared, but the start banner request has already set the label on_game_start
    // that the notices carry.
    CreateQuiet(s);
    events.bannerLoaded.Raise();
    events.bannerClicked.Raise();
    // This event and the next two leave no entry: the seven below are two for the load, two for
    // the click and three for the failure.
    events.bannerScreenPresented.Raise();
    events.bannerScreenDismissed.Raise();
    events.bannerLeftApplication.Raise();
    // The braces in the message must reach the log unchanged, so the text of an error must not be
    // used as a format string.
    events.bannerLoadFailed.Raise(Engine::AdError{3, "{0} no fill"});
    EXPECT_EQ(journal.Entries(),
              (Strings{"notice start BANNER on_game_start True @1",
                       "log Ad try to start. Type: BANNER, placement: on_game_start, result: True @1",
                       "notice watch BANNER on_game_start True @1",
                       "log Ad watch. Type: BANNER, placement: on_game_start, result: True @1",
                       "notice start BANNER on_game_start False @1",
                       "log Ad try to start. Type: BANNER, placement: on_game_start, result: False @1",
                       "log Mediation banner ad load failed. code 3: {0} no fill @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f) << "a banner never stops time";
}

TEST_F(AdsControllerTest, NoticesBeforeAnyRequestCarryAnEmptyPlacement) {
    CreateQuiet(Customizable());
    events.bannerClicked.Raise();
    // The two spaces after BANNER surround the empty placement and belong to the expected text.
    EXPECT_EQ(journal.Entries(), (Strings{"notice watch BANNER  True @1",
                                          "log Ad watch. Type: BANNER, placement: , result: True @1"}));
}

TEST_F(AdsControllerTest, BannerRequestTriggerLoadsABanner) {
    CreateQuiet(Customizable());
    onBannerAdRequest.Notify();
    // Unlike an interstitial or rewarded request, a banner request writes neither a check notice
    // nor a log line before the service call.
    EXPECT_EQ(journal.Entries(), (Strings{"svc LoadBanner Banner Bottom @1"}));
}

TEST_F(AdsControllerTest, ReadinessReportsOnlyLog) {
    CreateQuiet(Customizable());
    // Four events but two lines: the failed load and the availability change to false leave no
    // entry.
    events.interstitialReady.Raise();
    events.interstitialLoadFailed.Raise(Engine::AdError{1, "x"});
    events.rewardedVideoAvailabilityChanged.Raise(false);
    events.rewardedVideoAvailabilityChanged.Raise(true);
    EXPECT_EQ(journal.Entries(), (Strings{"log [AdsControllerPMBase] Interstitial is ready @1",
                                          "log [AdsControllerPMBase] Rewarded ad is ready @1"}));
}

// For a rewarded video time stops after the start notice and before its line; the reward moves the
// cooldown clock before its watch notice.
TEST_F(AdsControllerTest, RewardedVideoFlow) {
    CreateQuiet(Customizable());
    // An unavailable video is still requested from the service; its check merely carries False.
    // The start notice carries True all the same, because it reports the event and not the earlier
    // check.
    service.rewardedAvailable = false;
    onRewardedAdRequest.Notify("shop_coins");
    events.rewardedVideoOpened.Raise();
    events.rewardedVideoStarted.Raise();
    events.rewardedVideoClicked.Raise(Engine::AdPlacement{"p", "coins", 5});
    events.rewardedVideoEnded.Raise();
    events.rewardedVideoRewarded.Raise(Engine::AdPlacement{"p", "coins", 5});
    events.rewardedVideoClosed.Raise();
    // The suffix drops from @1 to @0 between the start notice and its line, whereas an
    // interstitial writes both at @1. The watch pair still has @0, since time resumes only at the
    // close.
    EXPECT_EQ(journal.Entries(),
              (Strings{"notice check REWARDED shop_coins False @1",
                       "log Ad show request. Type: REWARDED, placement: shop_coins, result: False @1",
                       "svc ShowRewardedVideo @1", "notice start REWARDED shop_coins True @1",
                       "log Ad try to start. Type: REWARDED, placement: shop_coins, result: True @0",
                       "notice watch REWARDED shop_coins True @0",
                       "log Ad watch. Type: REWARDED, placement: shop_coins, result: True @0"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsControllerTest, FailedRewardedShowWritesItsLineBeforeTheStartNotice) {
    CreateQuiet(Customizable());
    onRewardedAdRequest.Notify("revive");
    journal.Clear();
    // No start event was raised, so the failure must report the placement from the request and
    // leave time running.
    events.rewardedVideoShowFailed.Raise(Engine::AdError{7, "expired"});
    EXPECT_EQ(journal.Entries(),
              (Strings{"log Mediation rewarded ad load failed. code 7: expired @1",
                       "notice start REWARDED revive False @1",
                       "log Ad try to start. Type: REWARDED, placement: revive, result: False @1"}));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// Cooldown 30 with a clock at real time 100: only a granted reward restarts it.
TEST_F(AdsControllerTest, OnlyAGrantedRewardRestartsTheCooldownClock) {
    struct Case {
        bool rewarded;
        bool interstitialShown;
    };
    // Without a reward, at least 100 s have passed since the clock was last set, so milestone 2
    // shows an ad. With a reward the clock restarts just before the milestone, so 0 s have passed
    // and the ad is held back. The runtime is shared by both passes, so only differences in time
    // count, not absolute values.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // Both passes use the same triggers and service, so a controller left from the first pass
        // would answer as well.
        if (entity)
            entity->Dispose();
        CreateQuiet(Customizable(0, 30.0f, 1));
        PassFirstMilestone(1);
        runtime.Step(100.0);
        onRewardedAdRequest.Notify("revive");
        events.rewardedVideoStarted.Raise();
        if (c.rewarded)
            events.rewardedVideoRewarded.Raise(Engine::AdPlacement{});
        events.rewardedVideoClosed.Raise();
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        journal.Clear();
        onInterstitialMilestoneReached.Notify(2);
        // The emptiness test comes first because back() on an empty vector is undefined, and the
        // rewarded case is expected to leave the journal empty.
        EXPECT_EQ(!journal.Entries().empty() && journal.Entries().back() == "svc ShowInterstitial @1",
                  c.interstitialShown)
            << (c.rewarded ? "rewarded" : "closed without reward");
    }
}

TEST_F(AdsControllerTest, AdsDisabledAtConstructionHidesTheBannerAndBlocksMilestonesButNotRewarded) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    // Set before Create, so the controller meets the flag during construction and HideBanner
    // precedes Init. The first interstitial is still loaded; the start banner is what drops out.
    adsDisabled.SetValue(true);
    Create(s);
    EXPECT_EQ(journal.Entries(), (Strings{"svc HideBanner @1", "svc Init @1", "svc ValidateIntegration @1",
                                          "svc LoadInterstitial @1"}))
        << "hidden during construction; no start banner";
    journal.Clear();
    PassFirstMilestone();
    onInterstitialMilestoneReached.Notify(2);
    onInterstitialMilestoneReached.Notify(3);
    EXPECT_TRUE(journal.Entries().empty());
    onRewardedAdRequest.Notify("revive");
    EXPECT_EQ(journal.Entries().back(), "svc ShowRewardedVideo @1");
}

TEST_F(AdsControllerTest, AdsDisabledLaterHidesTheBannerAndStopsMilestoneAds) {
    CreateQuiet(Customizable());
    PassFirstMilestone();
    adsDisabled.SetValue(true);
    EXPECT_EQ(journal.Entries(), (Strings{"svc HideBanner @1"}));
    onInterstitialMilestoneReached.Notify(2);
    // Neither the hidden banner nor the milestone 2 that passed while ads were disabled is made up
    // for; an ad needs a new milestone.
    adsDisabled.SetValue(false);
    EXPECT_EQ(journal.Entries(), (Strings{"svc HideBanner @1"})) << "enabling again does nothing by itself";
    onInterstitialMilestoneReached.Notify(3);
    EXPECT_EQ(journal.Entries().back(), "svc ShowInterstitial @1");
}

TEST_F(AdsControllerTest, ManualStrategyShowsOnEveryRequestAndNeverAtMilestones) {
    // No time is stepped between the two requests below, so a cooldown of 1000 would block the
    // second one if this strategy looked at it.
    GameData::AdsSettings s = Customizable(0, 1000.0f, 1);
    s.interstitialAdsStrategy = GameData::InterstitialAdsStrategy::Manually;
    adsDisabled.SetValue(true);
    CreateQuiet(s);
    PassFirstMilestone();
    onInterstitialMilestoneReached.Notify(2);
    onInterstitialMilestoneReached.Notify(3);
    EXPECT_TRUE(journal.Entries().empty());
    // No cooldown and no check of the disabling flag on requests.
    onInterstitialAdRequest.Notify();
    events.interstitialShowSucceeded.Raise();
    events.interstitialClosed.Raise();
    onInterstitialAdRequest.Notify();
    // Only entries ending in @1 are counted, so the second show also proves that the close set
    // time running again.
    int shows = 0;
    for (const auto& e : journal.Entries())
        shows += e == "svc ShowInterstitial @1";
    EXPECT_EQ(shows, 2);
}

TEST_F(AdsControllerTest, CustomizableStrategyIgnoresInterstitialRequests) {
    CreateQuiet(Customizable());
    onInterstitialAdRequest.Notify();
    // An empty journal also rules out the check notice and its log line, not just the show call.
    EXPECT_TRUE(journal.Entries().empty());
}

TEST_F(AdsControllerTest, AbsentOptionalFieldsAreSkipped) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    // The context below holds a pointer to the settings, so they go into the fixture, which
    // outlives this function; the entity is disposed only after the local s is gone.
    settings = s;
    entity = std::make_shared<Vessik::Ads::AdsControllerEntity>(Vessik::Ads::AdsControllerEntity::Ctx{
        .onInterstitialMilestoneReached = onInterstitialMilestoneReached,
        .settings = &settings,
    });
    journal.Clear();
    onInterstitialMilestoneReached.Notify(1);
    onInterstitialMilestoneReached.Notify(2);
    events.interstitialShowSucceeded.Raise();
    // With no receiver for notices, the notice entries drop out, while the log lines and the
    // service call stay in the same order.
    EXPECT_EQ(
        journal.Entries(),
        (Strings{"log Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: True @1",
                 "svc ShowInterstitial @1",
                 "log Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: True @1"}));
}

TEST_F(AdsControllerTest, DisposedControllerIsReachedByNothing) {
    CreateQuiet(Customizable());
    PassFirstMilestone();
    // The pointer stays set, so the destructor of the fixture calls Dispose a second time, and
    // that has to be tolerated.
    entity->Dispose();
    EXPECT_EQ(service.HandlerCount(), 0u) << "handlers withdrawn from the service";
    // With a live controller, each of the following steps would write an entry, and the two ad
    // start events would also stop time.
    onInterstitialMilestoneReached.Notify(2);
    onBannerAdRequest.Notify();
    onRewardedAdRequest.Notify("x");
    events.interstitialShowSucceeded.Raise();
    events.rewardedVideoStarted.Raise();
    adsDisabled.SetValue(true);
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdsControllerTest, TheAppKeyNeverReachesTheLog) {
    auto s = Customizable();
    s.showBannerAtStart = true;
    Create(s);
    // The two failures add their error lines to the log, so the search covers these as well as the
    // start-up lines.
    events.bannerLoadFailed.Raise(Engine::AdError{1, "bad"});
    events.interstitialShowFailed.Raise(Engine::AdError{1, "bad"});
    for (const auto& line : journal.LogLines())
        EXPECT_EQ(line.find("secret-app-key"), std::string::npos) << line;
}

TEST_F(AdsControllerTest, AdapterPassesThePauseStateToTheService) {
    Vessik::Ads::ManualInterstitialStrategy strategy;
    settings = Customizable();
    auto adapter =
        std::make_shared<Vessik::Ads::AdsControllerPmMediation>(Vessik::Ads::AdsControllerPMBase::Ctx{
            .onLevelLoaded = onInterstitialMilestoneReached,
            .settings = &settings,
            .interstitialAdsStrategy = strategy,
        });
    adapter->NotifyApplicationPause(true);
    adapter->NotifyApplicationPause(false);
    // The journal was not cleared after construction, so this list also shows that building the
    // adapter alone makes no service call; Init is not part of it.
    EXPECT_EQ(journal.Entries(),
              (Strings{"svc OnApplicationPause True @1", "svc OnApplicationPause False @1"}));
    // This adapter is not the entity that the fixture disposes, so the test has to do it itself.
    adapter->Dispose();
}

} // namespace
