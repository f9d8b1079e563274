#pragma once

#include "framework/BaseDisposable.h"
#include "framework/ads/IInterstitialAdsStrategy.h"

namespace Vessik::Ads {

// Milestone interstitials under the authored rules: not before the first display level, not within the
// cooldown of real time since the last ad, and only on levels that are multiples of the frequency.
// Explicit requests show nothing.
class CustomizableInterstitialStrategy final : public Vessik::Framework::BaseDisposable,
                                               public IInterstitialAdsStrategy {
public:
    CustomizableInterstitialStrategy() = default;

    bool NeedShowInterstitial(int levelIndex, float lastAdDisplayTime,
                              const GameData::AdsSettings& settings) override;
    bool ShowOnRequestAllowed() const override { return false; }
};

} // namespace Vessik::Ads
