#pragma once

#include "engine/services/AdError.h"
#include "engine/services/AdPlacement.h"
#include "framework/ads/AdsControllerPMBase.h"

#include <string>

namespace Vessik::Ads {

// The ads controller bound to the installed ad mediation service (Engine::AdMediationService): turns
// the controller's requests into service calls and the service's events into the controller's notices.
// Its handlers are registered with this controller, so disposing it withdraws them from the service
// and no later event reaches a disposed adapter.
class AdsControllerPmMediation final : public AdsControllerPMBase {
public:
    explicit AdsControllerPmMediation(const Ctx& ctx);

    void Init() override;

    // Passes the application's pause state to the service.
    void NotifyApplicationPause(bool isPaused);

protected:
    void TryShowInterstitial() override;
    void TryShowBanner() override;
    void HideBanner() override;
    void TryShowRewarded(const std::string& placement) override;

private:
    void InitBanners();
    void InitInterstitial();
    void InitRewarded();

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const Engine::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const Engine::AdError& /*error*/) {}
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const Engine::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();

    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClickedEvent(const Engine::AdPlacement& /*placement*/) {}
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(const Engine::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const Engine::AdError& error);
};

} // namespace Vessik::Ads
