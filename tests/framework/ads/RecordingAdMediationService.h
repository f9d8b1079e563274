/*
 * Stands in for an ad service and turns the controller's commands into journal entries, so their
 * order can be compared with notices and log lines. Commands trigger no events: after
 * ShowInterstitial(), for instance, nothing happens until the test raises an event through the
 * public member. The answers to readiness queries are plain flags that the test sets. Handler
 * counts let a test check when the adapter subscribes and whether it lets go again.
 */
#pragma once

#include "AdsJournal.h"

#include "engine/services/AdMediationEvents.h"
#include "engine/services/IAdMediationService.h"

#include <string>
#include <string_view>

namespace AdsTest {

// An ad mediation service that only writes each call into the journal; the test raises its events
// by hand, so each handler of the adapter can be reached on its own.
class RecordingAdMediationService final : public Engine::IAdMediationService {
public:
    // The journal is held by reference and has to outlive this service.
    explicit RecordingAdMediationService(AdsJournal& journal)
        : journal_(journal) {}

    void Init(std::string_view appKey) override {
        // The key is kept apart from the journal, whose entry says only that Init was called;
        // AppKey() gives it back.
        appKey_ = std::string(appKey);
        journal_.Add("svc Init");
    }
    void ValidateIntegration() override { journal_.Add("svc ValidateIntegration"); }
    void OnApplicationPause(bool paused) override {
        journal_.Add(paused ? "svc OnApplicationPause True" : "svc OnApplicationPause False");
    }
    void LoadBanner(Engine::BannerSize size, Engine::BannerPosition position) override {
        // Taken at the moment of the call, so a test can tell whether the handlers were already
        // registered when the banner was requested. A later banner load overwrites the number.
        handlersAtBannerLoad_ = HandlerCount();
        journal_.Add(std::string("svc LoadBanner ") +
                     (size == Engine::BannerSize::Banner ? "Banner" : "other") +
                     (position == Engine::BannerPosition::Bottom ? " Bottom" : " Top"));
    }
    void HideBanner() override { journal_.Add("svc HideBanner"); }
    void LoadInterstitial() override { journal_.Add("svc LoadInterstitial"); }
    // Readiness queries leave no journal entry, so the controller may ask any number of times
    // without changing the expected order.
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { journal_.Add("svc ShowInterstitial"); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override { journal_.Add("svc ShowRewardedVideo"); }
    // Returns the same object as the public member, so what the adapter subscribes to is what the
    // test raises.
    Engine::AdMediationEvents& Events() override { return events; }

    // Handlers registered over all of the service's events.
    std::size_t HandlerCount() const {
        // The sum names each event by hand; an event added to the struct is not counted until it
        // is added here. It counts subscriptions, so two on one event count as 2.
        const auto& e = events;
        return e.bannerLoaded.SubscriberCount() + e.bannerLoadFailed.SubscriberCount() +
               e.bannerClicked.SubscriberCount() + e.bannerScreenPresented.SubscriberCount() +
               e.bannerScreenDismissed.SubscriberCount() + e.bannerLeftApplication.SubscriberCount() +
               e.interstitialReady.SubscriberCount() + e.interstitialLoadFailed.SubscriberCount() +
               e.interstitialShowSucceeded.SubscriberCount() + e.interstitialShowFailed.SubscriberCount() +
               e.interstitialClicked.SubscriberCount() + e.interstitialOpened.SubscriberCount() +
               e.interstitialClosed.SubscriberCount() + e.rewardedVideoOpened.SubscriberCount() +
               e.rewardedVideoClicked.SubscriberCount() + e.rewardedVideoClosed.SubscriberCount() +
               e.rewardedVideoAvailabilityChanged.SubscriberCount() +
               e.rewardedVideoStarted.SubscriberCount() + e.rewardedVideoEnded.SubscriberCount() +
               e.rewardedVideoRewarded.SubscriberCount() + e.rewardedVideoShowFailed.SubscriberCount();
    }

    const std::string& AppKey() const { return appKey_; }
    std::size_t HandlersAtBannerLoad() const { return handlersAtBannerLoad_; }

    Engine::AdMediationEvents events;
    // Both kinds of ad start out ready; a test sets a flag to false to take the other path.
    bool interstitialReady = true;
    bool rewardedAvailable = true;

private:
    AdsJournal& journal_;
    std::string appKey_;
    std::size_t handlersAtBannerLoad_ = 0;
};

} // namespace AdsTest
