#pragma once

#include "engine/services/AdMediationEvents.h"
#include "engine/services/BannerPosition.h"
#include "engine/services/BannerSize.h"

#include <string_view>

namespace Engine {

// The outside ad mediation service. Loads and shows answer through Events(), later, on the main thread.
class IAdMediationService {
public:
    // The name the game uses in its messages about the service.
    static constexpr std::string_view kServiceName = "Mediation";

    virtual ~IAdMediationService() = default;

    // The app key identifies the app to the service; it is a secret and is never written out.
    virtual void Init(std::string_view appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // A loaded banner shows by itself until hidden.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos load by themselves; availability changes are reported.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual AdMediationEvents& Events() = 0;
};

} // namespace Engine
