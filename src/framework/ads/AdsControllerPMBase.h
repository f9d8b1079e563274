#pragma once

#include "data/AdsSettings.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/ads/AdCallbackInfo.h"
#include "framework/ads/IInterstitialAdsStrategy.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"

#include <string>

namespace Vessik::Ads {

// The ads controller's rules: when an ad is asked for, which label its notices carry, and when game
// time stops. The service is reached only through the virtual request operations, which a subclass
// binds to an ad service; the subclass reports the service's events back through the notice operations.
class AdsControllerPMBase : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdAvailableCheck = nullptr;
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdStartAttempt = nullptr;
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdWatch = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveEvent<int>& onLevelLoaded;
        const Vessik::Reactive::IReadOnlyReactiveTrigger* onBannerAdRequest = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveTrigger* onInterstitialAdRequest = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveEvent<std::string>* onRewardedAdRequest = nullptr;
        const Engine::ReadOnlyObservableValue<bool>* adsDisabled = nullptr;
        const GameData::AdsSettings* settings = nullptr;
        IInterstitialAdsStrategy& interstitialAdsStrategy;
    };

    // Starts the ad service; called once, right after construction.
    virtual void Init() = 0;

protected:
    // Throws std::invalid_argument when `settings` is null.
    explicit AdsControllerPMBase(const Ctx& ctx);

    // Makes the subscriptions to the Ctx. The most derived constructor calls it as its last step: the
    // subscriptions may call the overridden request operations at once (a disabling flag that is
    // already set hides the banner), and C++ dispatches no virtual call to a subclass while the base
    // is still being constructed.
    void SubscribeToCtx();

    virtual void TryShowInterstitial();
    virtual void TryShowBanner();
    virtual void HideBanner() = 0;
    virtual void TryShowRewarded(const std::string& placement);

    void OnInitialized();

    void OnInterstitialReady();
    void OnInterstitialShowRequest(bool success);
    void OnInterstitialTryToStart(bool success);
    void OnInterstitialClicked();
    void OnInterstitialHidden();
    void OnBannerShowRequest(bool success);
    void OnBannerTryToStart(bool success);
    void OnBannerClicked();
    void OnRewardedLoaded();
    void OnRewardedShowRequest(bool success);
    void OnRewardedTryToStart(bool success);
    void OnRewardedAdClosed();
    void OnRewardedAdWatched();

    const Ctx _ctx;
    float lastAdDisplayTime;
    std::string interstitialLastRequestPlacement;
    std::string bannerLastRequestPlacement;
    std::string rewardedLastPlacement;
    int currentLoadedLevelIndex = 0;
    bool firstLoad = true;

private:
    bool IsAdsDisabled() const;
    void OnLevelLoaded(int levelIndex);
    void OnNewLevelLoaded(int levelIndex);
    void OnInterstitialAdRequest();

    bool _subscribed = false;
};

} // namespace Vessik::Ads
