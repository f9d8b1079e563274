#pragma once

#include "engine/services/AdError.h"
#include "engine/services/AdEvent.h"
#include "engine/services/AdPlacement.h"

namespace Engine {

// Everything the ad mediation service reports, one event each. A service raises them on the main
// thread, never inside the call that caused them.
struct AdMediationEvents {
    // Banner.
    AdEvent<> bannerLoaded;
    AdEvent<AdError> bannerLoadFailed;
    AdEvent<> bannerClicked;
    AdEvent<> bannerScreenPresented;
    AdEvent<> bannerScreenDismissed;
    AdEvent<> bannerLeftApplication;

    // Interstitial.
    AdEvent<> interstitialReady;
    AdEvent<AdError> interstitialLoadFailed;
    AdEvent<> interstitialShowSucceeded;
    AdEvent<AdError> interstitialShowFailed;
    AdEvent<> interstitialClicked;
    AdEvent<> interstitialOpened;
    AdEvent<> interstitialClosed;

    // Rewarded video.
    AdEvent<> rewardedVideoOpened;
    AdEvent<AdPlacement> rewardedVideoClicked;
    AdEvent<> rewardedVideoClosed;
    AdEvent<bool> rewardedVideoAvailabilityChanged;
    AdEvent<> rewardedVideoStarted;
    AdEvent<> rewardedVideoEnded;
    AdEvent<AdPlacement> rewardedVideoRewarded;
    AdEvent<AdError> rewardedVideoShowFailed;
};

} // namespace Engine
