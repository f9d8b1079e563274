/*
 * Decides when to ask for an ad and turns the ad service's reports into notices. Level loads and
 * requests enter through the subscriptions made in SubscribeToCtx and end in the virtual TryShow
 * operations, where the strategy has its say on interstitials. The base versions of those
 * operations only store a placement, which the later On... notices read back, publish to the
 * optional Ctx events and log. The shared lastAdDisplayTime closes the loop: finished ads set it,
 * and the strategy receives it at the next milestone.
 */
#include "framework/ads/AdsControllerPMBase.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace Vessik::Ads {

namespace {

// WriteLine fills {0}, {1} and {2} with type, placement and result, so the three formats must keep
// that argument order.
constexpr std::string_view kShowRequestLine = "Ad show request. Type: {0}, placement: {1}, result: {2}";
constexpr std::string_view kTryToStartLine = "Ad try to start. Type: {0}, placement: {1}, result: {2}";
constexpr std::string_view kWatchLine = "Ad watch. Type: {0}, placement: {1}, result: {2}";

// Interstitial notices carry this label whether a milestone or an explicit request led to them.
constexpr const char* kInterstitialPlacement = "on_level_complete";
constexpr const char* kBannerPlacement = "on_game_start";

// Runs inside the initializer list, so a null pointer stops construction before any member exists;
// later code dereferences settings without checking again.
const AdsControllerPMBase::Ctx& RequireSettings(const AdsControllerPMBase::Ctx& ctx) {
    if (ctx.settings == nullptr)
        throw std::invalid_argument("AdsControllerPMBase: Ctx.settings is required but was null");
    return ctx;
}

// A null event means that nobody listens; the callers still write their log line.
void Publish(Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* event, const AdCallbackInfo& info) {
    if (event != nullptr)
        event->Notify(info);
}

void WriteLine(std::string_view format, const AdCallbackInfo& info) {
    Engine::Log::InfoFormat(format, info.adType, info.placement, info.result);
}

} // namespace

// Starting from lowest() makes the time since the last ad huge: at 5 s the difference is about
// 3.4e38, so an ordinary cooldown such as 60 s does not hold back the first milestone.
AdsControllerPMBase::AdsControllerPMBase(const Ctx& ctx)
    : _ctx(RequireSettings(ctx))
    , lastAdDisplayTime(std::numeric_limits<float>::lowest()) {}

void AdsControllerPMBase::SubscribeToCtx() {
    // A second round of subscriptions would answer each request twice, so repeated calls do
    // nothing.
    if (_subscribed)
        return;
    _subscribed = true;

    AddUnsafe(_ctx.onLevelLoaded.SubscribeWithSkip([this](int levelIndex) { OnLevelLoaded(levelIndex); }));
    if (_ctx.onBannerAdRequest != nullptr)
        AddUnsafe(_ctx.onBannerAdRequest->Subscribe([this] { TryShowBanner(); }));
    if (_ctx.onInterstitialAdRequest != nullptr)
        AddUnsafe(_ctx.onInterstitialAdRequest->Subscribe([this] { OnInterstitialAdRequest(); }));
    if (_ctx.onRewardedAdRequest != nullptr)
        AddUnsafe(_ctx.onRewardedAdRequest->SubscribeWithSkip(
            [this](const std::string& placement) { TryShowRewarded(placement); }));
    // Only the change to disabled acts here. When the flag goes back to false, the banner stays
    // hidden until something calls TryShowBanner again.
    if (_ctx.adsDisabled != nullptr)
        AddUnsafe(_ctx.adsDisabled->Subscribe([this](bool disabled) {
            if (disabled)
                HideBanner();
        }));
}

bool AdsControllerPMBase::IsAdsDisabled() const {
    return _ctx.adsDisabled != nullptr && _ctx.adsDisabled->Value();
}

// Meant for the end of the subclass's Init, when the service is started and its handlers are
// attached, because it may request a banner at once.
void AdsControllerPMBase::OnInitialized() {
    if (_ctx.settings->showBannerAtStart && !IsAdsDisabled())
        TryShowBanner();
}

// The first load only records its index, and reloading the same level is no milestone. Loads of 3,
// 3, 4 therefore reach OnNewLevelLoaded once, with 4. The separate flag is needed because the
// index starts at 0, and a first load of 3 would otherwise look like a change.
void AdsControllerPMBase::OnLevelLoaded(int levelIndex) {
    if (firstLoad) {
        firstLoad = false;
    } else if (levelIndex != currentLoadedLevelIndex) {
        OnNewLevelLoaded(levelIndex);
    }
    currentLoadedLevelIndex = levelIndex;
}

void AdsControllerPMBase::OnNewLevelLoaded(int levelIndex) {
    // The flag is tested first, so the strategy is not consulted while ads are disabled.
    if (!IsAdsDisabled() &&
        _ctx.interstitialAdsStrategy.NeedShowInterstitial(levelIndex, lastAdDisplayTime, *_ctx.settings))
        TryShowInterstitial();
}

// ManualInterstitialStrategy lets each request through; CustomizableInterstitialStrategy turns all
// of them away.
void AdsControllerPMBase::OnInterstitialAdRequest() {
    if (_ctx.interstitialAdsStrategy.ShowOnRequestAllowed())
        TryShowInterstitial();
}

// Stores the label only. An override must call this before it raises a notice, or the notice
// carries the previous label.
void AdsControllerPMBase::TryShowInterstitial() {
    interstitialLastRequestPlacement = kInterstitialPlacement;
}

void AdsControllerPMBase::TryShowBanner() {
    bannerLastRequestPlacement = kBannerPlacement;
}

void AdsControllerPMBase::TryShowRewarded(const std::string& placement) {
    rewardedLastPlacement = placement;
}

void AdsControllerPMBase::OnInterstitialReady() {
    Engine::Log::Info("[AdsControllerPMBase] Interstitial is ready");
}

void AdsControllerPMBase::OnInterstitialShowRequest(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::INTERSTITIAL, success,
                              interstitialLastRequestPlacement};
    Publish(_ctx.onAdAvailableCheck, info);
    WriteLine(kShowRequestLine, info);
}

void AdsControllerPMBase::OnInterstitialTryToStart(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::INTERSTITIAL, success,
                              interstitialLastRequestPlacement};
    Publish(_ctx.onAdStartAttempt, info);
    WriteLine(kTryToStartLine, info);
    // Time stops only for an ad that really started; a failed start leaves the time scale as it
    // was.
    if (success && _ctx.settings->freezeTimeDuringAd)
        Engine::Time::SetTimeScale(0.0f);
}

// For interstitials and banners a click is what goes out on onAdWatch, with a result of true; a
// rewarded ad uses that event when its reward is earned.
void AdsControllerPMBase::OnInterstitialClicked() {
    const AdCallbackInfo info{AdCallbackInfo::AdType::INTERSTITIAL, true, interstitialLastRequestPlacement};
    Publish(_ctx.onAdWatch, info);
    WriteLine(kWatchLine, info);
}

void AdsControllerPMBase::OnInterstitialHidden() {
    if (_ctx.settings->freezeTimeDuringAd)
        Engine::Time::SetTimeScale(1.0f);
    // The cooldown counts from closing, not from the start of the ad. Closed at 120 s with a
    // cooldown of 60 s, CustomizableInterstitialStrategy refuses milestones until 180 s.
    lastAdDisplayTime = Engine::Time::RealtimeSinceStartup();
}

void AdsControllerPMBase::OnBannerShowRequest(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::BANNER, success, bannerLastRequestPlacement};
    Publish(_ctx.onAdAvailableCheck, info);
    WriteLine(kShowRequestLine, info);
}

void AdsControllerPMBase::OnBannerTryToStart(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::BANNER, success, bannerLastRequestPlacement};
    Publish(_ctx.onAdStartAttempt, info);
    WriteLine(kTryToStartLine, info);
}

void AdsControllerPMBase::OnBannerClicked() {
    const AdCallbackInfo info{AdCallbackInfo::AdType::BANNER, true, bannerLastRequestPlacement};
    Publish(_ctx.onAdWatch, info);
    WriteLine(kWatchLine, info);
}

void AdsControllerPMBase::OnRewardedLoaded() {
    Engine::Log::Info("[AdsControllerPMBase] Rewarded ad is ready");
}

void AdsControllerPMBase::OnRewardedShowRequest(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::REWARDED, success, rewardedLastPlacement};
    Publish(_ctx.onAdAvailableCheck, info);
    WriteLine(kShowRequestLine, info);
}

void AdsControllerPMBase::OnRewardedTryToStart(bool success) {
    const AdCallbackInfo info{AdCallbackInfo::AdType::REWARDED, success, rewardedLastPlacement};
    Publish(_ctx.onAdStartAttempt, info);
    if (success && _ctx.settings->freezeTimeDuringAd)
        Engine::Time::SetTimeScale(0.0f);
    WriteLine(kTryToStartLine, info);
}

// Leaves lastAdDisplayTime alone, so closing a rewarded ad without earning the reward does not
// restart the interstitial cooldown.
void AdsControllerPMBase::OnRewardedAdClosed() {
    if (_ctx.settings->freezeTimeDuringAd)
        Engine::Time::SetTimeScale(1.0f);
}

void AdsControllerPMBase::OnRewardedAdWatched() {
    // An earned reward delays the next milestone interstitial just as a closed interstitial does.
    lastAdDisplayTime = Engine::Time::RealtimeSinceStartup();
    const AdCallbackInfo info{AdCallbackInfo::AdType::REWARDED, true, rewardedLastPlacement};
    Publish(_ctx.onAdWatch, info);
    WriteLine(kWatchLine, info);
}

} // namespace Vessik::Ads
