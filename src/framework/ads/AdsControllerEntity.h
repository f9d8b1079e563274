#pragma once

#include "data/AdsSettings.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/ads/AdCallbackInfo.h"
#include "framework/ads/IInterstitialAdsStrategy.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"

#include <memory>
#include <string>

namespace Vessik::Ads {

// The ads feature's composition root: chooses the interstitial strategy from the settings, builds the
// mediation adapter with it and starts it. Optional fields are pointers; nullptr means absent.
class AdsControllerEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger* onBannerAdRequest = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveTrigger* onInterstitialAdRequest = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveEvent<std::string>* onRewardedAdRequest = nullptr;
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdAvailableCheck = nullptr;
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdStartAttempt = nullptr;
        Vessik::Reactive::ReactiveEvent<AdCallbackInfo>* onAdWatch = nullptr;
        const Vessik::Reactive::IReadOnlyReactiveEvent<int>& onInterstitialMilestoneReached;
        const Engine::ReadOnlyObservableValue<bool>* adsDisabled = nullptr;
        const GameData::AdsSettings* settings = nullptr;
    };

    // Throws std::invalid_argument for a null settings pointer and std::out_of_range for a strategy
    // value outside the enumeration; nothing is built then.
    explicit AdsControllerEntity(const Ctx& ctx);

private:
    void CreatePM();
    std::shared_ptr<IInterstitialAdsStrategy> CreateInterstitialAdsStrategy();

    const Ctx _ctx;
};

} // namespace Vessik::Ads
