/*
 * Assembles the ads controller during construction: it picks an interstitial strategy from the
 * settings, hands it to the mediation PM together with the context's events, and starts the PM
 * with Init. Both parts are registered with this entity, the strategy first. Since children are
 * disposed newest first, the PM ends before the strategy it was given.
 */
#include "framework/ads/AdsControllerEntity.h"

#include "framework/ads/AdsControllerPmMediation.h"
#include "framework/ads/CustomizableInterstitialStrategy.h"
#include "framework/ads/ManualInterstitialStrategy.h"

#include <stdexcept>
#include <string>

namespace Vessik::Ads {

namespace {

// Runs in the constructor's initializer list, so null settings are rejected before CreatePM reads
// through them.
const AdsControllerEntity::Ctx& RequireSettings(const AdsControllerEntity::Ctx& ctx) {
    if (ctx.settings == nullptr)
        throw std::invalid_argument("AdsControllerEntity: Ctx.settings is required but was null");
    return ctx;
}

} // namespace

AdsControllerEntity::AdsControllerEntity(const Ctx& ctx)
    : _ctx(RequireSettings(ctx)) {
    CreatePM();
}

void AdsControllerEntity::CreatePM() {
    // AddUnsafe has already registered the strategy, so it outlives this local pointer.
    const auto strategy = CreateInterstitialAdsStrategy();
    const AdsControllerPMBase::Ctx pmCtx{
        .onAdAvailableCheck = _ctx.onAdAvailableCheck,
        .onAdStartAttempt = _ctx.onAdStartAttempt,
        .onAdWatch = _ctx.onAdWatch,
        .onLevelLoaded = _ctx.onInterstitialMilestoneReached,
        .onBannerAdRequest = _ctx.onBannerAdRequest,
        .onInterstitialAdRequest = _ctx.onInterstitialAdRequest,
        .onRewardedAdRequest = _ctx.onRewardedAdRequest,
        .adsDisabled = _ctx.adsDisabled,
        .settings = _ctx.settings,
        .interstitialAdsStrategy = *strategy,
    };
    const auto pm = std::make_shared<AdsControllerPmMediation>(pmCtx);
    try {
        pm->Init();
    } catch (...) {
        // Not yet registered with this entity: end its subscriptions here so nothing reaches it later.
        pm->Dispose();
        throw;
    }
    // Registered only after Init succeeds; a throw from Init leaves the constructor, and no entity
    // comes into being.
    AddUnsafe(pm);
}

std::shared_ptr<IInterstitialAdsStrategy> AdsControllerEntity::CreateInterstitialAdsStrategy() {
    switch (_ctx.settings->interstitialAdsStrategy) {
    case GameData::InterstitialAdsStrategy::Customizable:
        return AddUnsafe(std::make_shared<CustomizableInterstitialStrategy>());
    case GameData::InterstitialAdsStrategy::Manually:
        return AddUnsafe(std::make_shared<ManualInterstitialStrategy>());
    }
    // Reached when the setting holds a number outside the enum, for example 2.
    throw std::out_of_range("AdsControllerEntity: AdsSettings.interstitialAdsStrategy has the value " +
                            std::to_string(static_cast<int>(_ctx.settings->interstitialAdsStrategy)) +
                            ", expected Manually (0) or Customizable (1)");
}

} // namespace Vessik::Ads
