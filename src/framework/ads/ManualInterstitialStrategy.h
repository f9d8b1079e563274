#pragma once

#include "framework/BaseDisposable.h"
#include "framework/ads/IInterstitialAdsStrategy.h"

namespace Vessik::Ads {

// Interstitials only on explicit request: milestones never show one.
class ManualInterstitialStrategy final : public Vessik::Framework::BaseDisposable,
                                         public IInterstitialAdsStrategy {
public:
    ManualInterstitialStrategy() = default;

    bool NeedShowInterstitial(int /*levelIndex*/, float /*lastAdDisplayTime*/,
                              const GameData::AdsSettings& /*settings*/) override {
        return false;
    }
    bool ShowOnRequestAllowed() const override { return true; }
};

} // namespace Vessik::Ads
