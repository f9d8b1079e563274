#pragma once

#include "data/AdsSettings.h"

namespace Vessik::Ads {

// Decides whether a level milestone deserves an interstitial, and whether explicit requests may show one.
class IInterstitialAdsStrategy {
public:
    virtual ~IInterstitialAdsStrategy() = default;

    virtual bool NeedShowInterstitial(int levelIndex, float lastAdDisplayTime,
                                      const GameData::AdsSettings& settings) = 0;
    virtual bool ShowOnRequestAllowed() const = 0;
};

} // namespace Vessik::Ads
