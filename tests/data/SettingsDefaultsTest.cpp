/*
 * Pins the values that settings and level records hold before anything is loaded into them. The
 * settings parsers fall back on these defaults for missing fields, so changing one changes what an
 * incomplete settings file means. A further test fills every player setting and reads each back
 * through its getter.
 */
#include "data/AdsSettings.h"
#include "data/LevelInfo.h"
#include "data/PlayerSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsDefaults, NewPlayerSettingsHoldTheAuthoringDefaults) {
    const GameData::PlayerSettings settings;
    EXPECT_FLOAT_EQ(settings.TransitionDuration(), 1.0f);
    EXPECT_FLOAT_EQ(settings.RotationDuration(), 0.2f);
    EXPECT_EQ(settings.AttackTypes(), 3);
    EXPECT_FLOAT_EQ(settings.AttackDuration(), 0.8f);
    EXPECT_FLOAT_EQ(settings.FightDistance(), 1.0f);
    EXPECT_FLOAT_EQ(settings.MinScale(), 1.0f);
    EXPECT_FLOAT_EQ(settings.MaxScale(), 3.0f);
    EXPECT_FLOAT_EQ(settings.ScalingDuration(), 0.5f);

    // Built from default values, the same.
    const GameData::PlayerSettings fromValues{GameData::PlayerSettings::Values{}};
    EXPECT_FLOAT_EQ(fromValues.RotationDuration(), 0.2f);
    EXPECT_EQ(fromValues.AttackTypes(), 3);
}

TEST(SettingsDefaults, PlayerSettingsKeepEachValueInItsPlace) {
    // Each value differs from its default, and the float values differ from one another, so a
    // getter that returns a neighbouring field or a field left unset shows up. A new setting
    // should get a value that keeps this true.
    GameData::PlayerSettings::Values values;
    values.transitionDuration = 1.5f;
    values.rotationDuration = 0.25f;
    values.attackTypes = 4;
    values.attackDuration = 0.75f;
    values.fightDistance = 2.0f;
    values.minScale = 0.5f;
    values.maxScale = 4.0f;
    values.scalingDuration = 0.125f;
    const GameData::PlayerSettings settings(values);
    EXPECT_FLOAT_EQ(settings.TransitionDuration(), 1.5f);
    EXPECT_FLOAT_EQ(settings.RotationDuration(), 0.25f);
    EXPECT_EQ(settings.AttackTypes(), 4);
    EXPECT_FLOAT_EQ(settings.AttackDuration(), 0.75f);
    EXPECT_FLOAT_EQ(settings.FightDistance(), 2.0f);
    EXPECT_FLOAT_EQ(settings.MinScale(), 0.5f);
    EXPECT_FLOAT_EQ(settings.MaxScale(), 4.0f);
    EXPECT_FLOAT_EQ(settings.ScalingDuration(), 0.125f);
}

TEST(SettingsDefaults, NewAdsSettingsHoldTheAuthoringDefaults) {
    const GameData::AdsSettings settings;
    EXPECT_FALSE(settings.showBannerAtStart);
    // Manually is the strategy when nothing is set, so the other interstitial values are checked
    // as plain starting values only.
    EXPECT_EQ(settings.interstitialAdsStrategy, GameData::InterstitialAdsStrategy::Manually);
    EXPECT_EQ(settings.interstitialFirstDisplayLevelIndex, 0);
    EXPECT_FLOAT_EQ(settings.interstitialDisplayCooldown, 0.0f);
    EXPECT_EQ(settings.levelsWithInterstitialFrequency, 1);
    EXPECT_TRUE(settings.freezeTimeDuringAd);
    EXPECT_TRUE(settings.mediationAppKeyAndroid.empty());
    EXPECT_TRUE(settings.mediationAppKeyIOS.empty());
}

TEST(LevelInfoDefaults, NewSpotRecordIsEmptyAtTheOrigin) {
    const GameData::LevelInfo level;
    const GameData::LevelInfo::LocationSpotInfo& spawn = level.spawnSpot;
    // 0 is also a valid spot id, so a new record cannot be told from one that names the first spot
    // by its id alone.
    EXPECT_EQ(spawn.id, 0);
    EXPECT_EQ(spawn.unitsHP, 0);
    EXPECT_EQ(spawn.position, glm::vec3(0.0f));
    EXPECT_TRUE(spawn.connectedSpotsIds.empty());
    EXPECT_TRUE(level.locationSpots.empty());
}

} // namespace
