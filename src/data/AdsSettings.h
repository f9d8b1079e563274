#pragma once

#include "data/InterstitialAdsStrategy.h"

#include <string>

namespace GameData {

// Authored advertising settings. The game reaches them through a const reference.
struct AdsSettings {
    bool showBannerAtStart = false;
    InterstitialAdsStrategy interstitialAdsStrategy = InterstitialAdsStrategy::Manually;
    int interstitialFirstDisplayLevelIndex = 0;
    float interstitialDisplayCooldown = 0.0f;
    int levelsWithInterstitialFrequency = 1;
    bool freezeTimeDuringAd = true;
    std::string mediationAppKeyAndroid;
    std::string mediationAppKeyIOS;
};

} // namespace GameData
