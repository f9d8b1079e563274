/*
 * Connects the controller's rules to the current mediation service in both directions.
 * Construction subscribes to the game's requests, and Init then starts the service, attaches the
 * event handlers and lets the base ask for its start banner. Requests go out through the TryShow
 * and HideBanner overrides, and the answers come back later as service events, which the handlers
 * translate into the base's notices. An interstitial is loaded in advance by Init and again after
 * each close, while a banner is loaded when it is requested.
 */
#include "framework/ads/AdsControllerPmMediation.h"

#include "engine/log/Log.h"
#include "engine/services/AdMediationService.h"
#include "engine/services/IAdMediationService.h"

#include <string>
#include <string_view>

namespace Vessik::Ads {

namespace {

// Looked up at each use; the controller stores no reference to the service.
Engine::IAdMediationService& Service() {
    return Engine::AdMediationService::Current();
}

// Written as plain text: the error's text may hold braces.
void LogFailure(std::string_view fixedText, const Engine::AdError& error) {
    std::string line(Engine::IAdMediationService::kServiceName);
    line += ' ';
    line += fixedText;
    line += error.ToString();
    Engine::Log::Info(line);
}

} // namespace

AdsControllerPmMediation::AdsControllerPmMediation(const Ctx& ctx)
    : AdsControllerPMBase(ctx) {
    // The class is final, so virtual calls made from here reach the overrides below. If ads are
    // already disabled, this step calls HideBanner on the service before Init has run.
    SubscribeToCtx();
}

// OnInitialized comes last because it may load a banner, and the handlers must be in place to
// report the outcome. Init has no guard against repetition: a second call would attach the
// handlers again and double each notice.
void AdsControllerPmMediation::Init() {
    auto& service = Service();
    service.Init(_ctx.settings->mediationAppKeyAndroid);
    service.ValidateIntegration();
    InitBanners();
    InitInterstitial();
    InitRewarded();
    OnInitialized();
}

void AdsControllerPmMediation::NotifyApplicationPause(bool isPaused) {
    Service().OnApplicationPause(isPaused);
}

// Attaches handlers without loading anything; TryShowBanner does the loading.
void AdsControllerPmMediation::InitBanners() {
    auto& events = Service().Events();
    AddUnsafe(events.bannerLoaded.Subscribe([this] { BannerAdLoadedEvent(); }));
    AddUnsafe(
        events.bannerLoadFailed.Subscribe([this](const Engine::AdError& e) { BannerAdLoadFailedEvent(e); }));
    AddUnsafe(events.bannerClicked.Subscribe([this] { BannerAdClickedEvent(); }));
    AddUnsafe(events.bannerScreenPresented.Subscribe([this] { BannerAdScreenPresentedEvent(); }));
    AddUnsafe(events.bannerScreenDismissed.Subscribe([this] { BannerAdScreenDismissedEvent(); }));
    AddUnsafe(events.bannerLeftApplication.Subscribe([this] { BannerAdLeftApplicationEvent(); }));
}

void AdsControllerPmMediation::InitInterstitial() {
    auto& service = Service();
    auto& events = service.Events();
    AddUnsafe(events.interstitialReady.Subscribe([this] { InterstitialAdReadyEvent(); }));
    AddUnsafe(events.interstitialLoadFailed.Subscribe(
        [this](const Engine::AdError& e) { InterstitialAdLoadFailedEvent(e); }));
    AddUnsafe(events.interstitialShowSucceeded.Subscribe([this] { InterstitialAdShowSucceededEvent(); }));
    AddUnsafe(events.interstitialShowFailed.Subscribe(
        [this](const Engine::AdError& e) { InterstitialAdShowFailedEvent(e); }));
    AddUnsafe(events.interstitialClicked.Subscribe([this] { InterstitialAdClickedEvent(); }));
    AddUnsafe(events.interstitialOpened.Subscribe([this] { InterstitialAdOpenedEvent(); }));
    AddUnsafe(events.interstitialClosed.Subscribe([this] { InterstitialAdClosedEvent(); }));
    // Requested after the subscriptions, so that the ready event of this first load finds its
    // handler.
    service.LoadInterstitial();
}

// No load is requested here, unlike for interstitials; the service announces a usable video
// through rewardedVideoAvailabilityChanged.
void AdsControllerPmMediation::InitRewarded() {
    auto& events = Service().Events();
    AddUnsafe(events.rewardedVideoOpened.Subscribe([this] { RewardedVideoAdOpenedEvent(); }));
    AddUnsafe(events.rewardedVideoClicked.Subscribe(
        [this](const Engine::AdPlacement& p) { RewardedVideoAdClickedEvent(p); }));
    AddUnsafe(events.rewardedVideoClosed.Subscribe([this] { RewardedVideoAdClosedEvent(); }));
    AddUnsafe(events.rewardedVideoAvailabilityChanged.Subscribe(
        [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); }));
    AddUnsafe(events.rewardedVideoStarted.Subscribe([this] { RewardedVideoAdStartedEvent(); }));
    AddUnsafe(events.rewardedVideoEnded.Subscribe([this] { RewardedVideoAdEndedEvent(); }));
    AddUnsafe(events.rewardedVideoRewarded.Subscribe(
        [this](const Engine::AdPlacement& p) { RewardedVideoAdRewardedEvent(p); }));
    AddUnsafe(events.rewardedVideoShowFailed.Subscribe(
        [this](const Engine::AdError& e) { RewardedVideoAdShowFailedEvent(e); }));
}

void AdsControllerPmMediation::TryShowInterstitial() {
    // The base call stores the placement that OnInterstitialShowRequest reads two steps later, so
    // it has to come first.
    AdsControllerPMBase::TryShowInterstitial();
    auto& service = Service();
    // Readiness only becomes the result in the notice; the show call follows either way, and its
    // outcome arrives as a show succeeded or show failed event.
    OnInterstitialShowRequest(service.IsInterstitialReady());
    service.ShowInterstitial();
}

void AdsControllerPmMediation::TryShowBanner() {
    AdsControllerPMBase::TryShowBanner();
    // The call returns no outcome here; bannerLoaded or bannerLoadFailed reports it later as a
    // start attempt.
    Service().LoadBanner(Engine::BannerSize::Banner, Engine::BannerPosition::Bottom);
}

void AdsControllerPmMediation::HideBanner() {
    Service().HideBanner();
}

// The placement serves the notices alone: the base stores it, and ShowRewardedVideo is called
// without it.
void AdsControllerPmMediation::TryShowRewarded(const std::string& placement) {
    AdsControllerPMBase::TryShowRewarded(placement);
    auto& service = Service();
    OnRewardedShowRequest(service.IsRewardedVideoAvailable());
    service.ShowRewardedVideo();
}

// For banners a finished load counts as a successful start; the screen presented event has an
// empty handler.
void AdsControllerPmMediation::BannerAdLoadedEvent() {
    OnBannerTryToStart(true);
}

void AdsControllerPmMediation::BannerAdLoadFailedEvent(const Engine::AdError& error) {
    OnBannerTryToStart(false);
    LogFailure("banner ad load failed. ", error);
}

void AdsControllerPmMediation::BannerAdClickedEvent() {
    OnBannerClicked();
}

void AdsControllerPmMediation::InterstitialAdReadyEvent() {
    OnInterstitialReady();
}

// This is also the point where game time stops, if the settings ask for it.
void AdsControllerPmMediation::InterstitialAdShowSucceededEvent() {
    OnInterstitialTryToStart(true);
}

void AdsControllerPmMediation::InterstitialAdShowFailedEvent(const Engine::AdError& error) {
    LogFailure("interstitial ad load failed. ", error);
    OnInterstitialTryToStart(false);
}

void AdsControllerPmMediation::InterstitialAdClickedEvent() {
    OnInterstitialClicked();
}

// The base first restores game time and notes the closing time, then the next interstitial is
// loaded for a later request.
void AdsControllerPmMediation::InterstitialAdClosedEvent() {
    OnInterstitialHidden();
    Service().LoadInterstitial();
}

// Closing and rewarding are separate events that touch different state: this one restores game
// time, the reward handler restarts the cooldown and publishes the watch. Neither relies on the
// other having come first.
void AdsControllerPmMediation::RewardedVideoAdClosedEvent() {
    OnRewardedAdClosed();
}

// Losing availability is not reported; a later request shows it through the result of its
// availability check.
void AdsControllerPmMediation::RewardedVideoAvailabilityChangedEvent(bool available) {
    if (available)
        OnRewardedLoaded();
}

// The start attempt, and with it the time freeze, hangs on the started event; the opened event has
// an empty handler.
void AdsControllerPmMediation::RewardedVideoAdStartedEvent() {
    OnRewardedTryToStart(true);
}

// The service's own placement is ignored, so the notice carries the label stored by the last
// TryShowRewarded call.
void AdsControllerPmMediation::RewardedVideoAdRewardedEvent(const Engine::AdPlacement& /*placement*/) {
    OnRewardedAdWatched();
}

// Reports a start attempt with result false, which leaves game time running.
void AdsControllerPmMediation::RewardedVideoAdShowFailedEvent(const Engine::AdError& error) {
    LogFailure("rewarded ad load failed. ", error);
    OnRewardedTryToStart(false);
}

} // namespace Vessik::Ads
