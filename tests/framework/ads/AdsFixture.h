/*
 * Wires an ads controller to triggers and events that a test raises by hand, and collects what
 * comes out in one ordered journal. The constructor subscribes the recorders before any controller
 * exists; a test then picks settings with Customizable(), passes them to Create() and raises
 * requests or milestones. The controller holds pointers into the fixture, so it has to be disposed
 * while the fixture's members are still alive.
 */
#pragma once

#include "AdsJournal.h"

#include "data/AdsSettings.h"
#include "engine/core/Runtime.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/ads/AdCallbackInfo.h"
#include "framework/ads/AdsControllerEntity.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AdsTest {

// A running engine, the game's wiring of the ads controller (every optional field present) and the
// journal that records notices in order with the log lines.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        RecordNotices(onAdAvailableCheck, "check");
        RecordNotices(onAdStartAttempt, "start");
        RecordNotices(onAdWatch, "watch");
    }

    // Members are destroyed only after this body has run, so the entity is disposed while the
    // events and settings it points to still exist. A derived fixture may have disposed it
    // already, which makes this a second Dispose() on the same entity.
    ~AdsFixture() override {
        if (entity)
            entity->Dispose();
    }

    static GameData::AdsSettings Customizable(int firstIndex = 0, float cooldown = 0.0f, int frequency = 1) {
        GameData::AdsSettings s;
        s.interstitialAdsStrategy = GameData::InterstitialAdsStrategy::Customizable;
        s.interstitialFirstDisplayLevelIndex = firstIndex;
        s.interstitialDisplayCooldown = cooldown;
        s.levelsWithInterstitialFrequency = frequency;
        s.mediationAppKeyAndroid = "secret-app-key";
        return s;
    }

    void Create(const GameData::AdsSettings& s, bool withAdsDisabled = true) {
        // The controller is given the address of this member, not of the argument: callers pass
        // temporaries such as Customizable(), which are gone once Create() returns.
        settings = s;
        entity = std::make_shared<Vessik::Ads::AdsControllerEntity>(Vessik::Ads::AdsControllerEntity::Ctx{
            .onBannerAdRequest = &onBannerAdRequest,
            .onInterstitialAdRequest = &onInterstitialAdRequest,
            .onRewardedAdRequest = &onRewardedAdRequest,
            .onAdAvailableCheck = &onAdAvailableCheck,
            .onAdStartAttempt = &onAdStartAttempt,
            .onAdWatch = &onAdWatch,
            .onInterstitialMilestoneReached = onInterstitialMilestoneReached,
            .adsDisabled = withAdsDisabled ? &adsDisabled.ReadOnly() : nullptr,
            .settings = &settings,
        });
    }

    // The first milestone never shows an ad; this one uses it up.
    void PassFirstMilestone(int levelIndex = 1) { onInterstitialMilestoneReached.Notify(levelIndex); }

    void RecordNotices(Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo>& event,
                       std::string name) {
        // The name is captured by value because the handler outlives this call; the handle is kept
        // so that the subscription lasts as long as the fixture.
        handles.push_back(event.SubscribeWithSkip([this, name](const Vessik::Ads::AdCallbackInfo& info) {
            journal.Add("notice " + name + " " + EnumName(info.adType) + " " + info.placement + " " +
                        (info.result ? "True" : "False"));
        }));
    }

    // Declared first and therefore destroyed last, after the entity, the events and the journal.
    Engine::Runtime runtime;
    AdsJournal journal;
    GameData::AdsSettings settings;
    Vessik::Reactive::ReactiveTrigger onBannerAdRequest;
    Vessik::Reactive::ReactiveTrigger onInterstitialAdRequest;
    Vessik::Reactive::ReactiveEvent<std::string> onRewardedAdRequest;
    Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdAvailableCheck;
    Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdStartAttempt;
    Vessik::Reactive::ReactiveEvent<Vessik::Ads::AdCallbackInfo> onAdWatch;
    Vessik::Reactive::ReactiveEvent<int> onInterstitialMilestoneReached;
    Engine::ObservableValue<bool> adsDisabled{false};
    std::vector<Engine::DisposableHandle> handles;
    std::shared_ptr<Vessik::Ads::AdsControllerEntity> entity;
};

} // namespace AdsTest
