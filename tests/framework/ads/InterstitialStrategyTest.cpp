/*
 * Checks the rules that decide whether an interstitial may appear, without a controller or an ad
 * service. A table of cases gives level index, time of the last ad and settings, and the
 * customizable strategy has to match the expected answer for each at a fixed real time. The manual
 * strategy is run over the same table and has to refuse every milestone, whatever the table
 * expects. A separate test moves the clock to show which time the cooldown follows.
 */
#include "data/AdsSettings.h"
#include "engine/core/Runtime.h"
#include "framework/ads/CustomizableInterstitialStrategy.h"
#include "framework/ads/ManualInterstitialStrategy.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

// lowest() is the most negative float, whereas min() would be a tiny positive number. In float
// arithmetic 100 - lowest() rounds to max(), so the elapsed time reaches even the largest cooldown
// in the table.
constexpr float kNever = std::numeric_limits<float>::lowest(); // no ad closed yet

GameData::AdsSettings Settings(int firstIndex, float cooldown, int frequency) {
    GameData::AdsSettings s;
    s.interstitialAdsStrategy = GameData::InterstitialAdsStrategy::Customizable;
    s.interstitialFirstDisplayLevelIndex = firstIndex;
    s.interstitialDisplayCooldown = cooldown;
    s.levelsWithInterstitialFrequency = frequency;
    return s;
}

// The rows of kCases fill these fields by position, so reordering them silently changes the
// meaning of neighbouring numbers.
struct StrategyCase {
    const char* what;
    // Compared one lower than its value: with 3, level index 2 already passes and 1 does not.
    int firstIndex;
    float cooldown;
    int frequency;
    int levelIndex;
    // In seconds of real time. At 100 s with a 30 s cooldown, 70.0 gives 30 s elapsed and passes,
    // while 70.5 gives 29.5 s and is refused.
    float lastAdDisplayTime;
    bool expected;
};

// Every case is asked at real time 100 s since start.
const StrategyCase kCases[] = {
    {"below first index minus one", 3, 30.0f, 2, 1, kNever, false},
    {"at first index minus one, never shown before", 3, 30.0f, 2, 2, kNever, true},
    {"exactly the cooldown passes", 3, 30.0f, 2, 2, 70.0f, true},
    {"just inside the cooldown", 3, 30.0f, 2, 2, 70.5f, false},
    {"odd index with frequency 2", 3, 30.0f, 2, 3, kNever, false},
    {"next multiple of the frequency", 3, 30.0f, 2, 4, kNever, true},
    {"huge cooldown before any ad", 0, std::numeric_limits<float>::max(), 1, 5, kNever, true},
    {"frequency 1, index 0", 0, 0.0f, 1, 0, kNever, true},
    {"frequency 1, index 7", 0, 0.0f, 1, 7, kNever, true},
    {"frequency 1, index 8", 0, 0.0f, 1, 8, 100.0f, true},
    // A zero frequency means "never".
    {"frequency 0, index 0", 0, 0.0f, 0, 0, kNever, false},
    {"frequency 0, index 6", 0, 0.0f, 0, 6, kNever, false},
    // A negative frequency counts like its magnitude; the extreme values stay defined.
    {"frequency -2, index 4", 0, 0.0f, -2, 4, kNever, true},
    {"frequency -2, index 5", 0, 0.0f, -2, 5, kNever, false},
    {"frequency -1, index INT_MIN", INT_MIN, 0.0f, -1, INT_MIN, kNever, true},
    {"frequency INT_MIN, index INT_MIN", INT_MIN, 0.0f, INT_MIN, INT_MIN, kNever, true},
    // The first display index is compared without overflowing at its lower end.
    {"first index INT_MIN lets everything pass", INT_MIN, 0.0f, 1, INT_MIN, kNever, true},
    {"first index INT_MAX, index just below", INT_MAX, 0.0f, 1, INT_MAX - 2, kNever, false},
    {"first index INT_MAX, index INT_MAX - 1", INT_MAX, 0.0f, 1, INT_MAX - 1, kNever, true},
};

TEST(CustomizableInterstitialStrategy, DecidesMilestonesByFirstIndexCooldownAndFrequency) {
    Engine::Runtime runtime;
    // One step brings the clock to 100 s, and it isn't moved again, so all cases see the same
    // time.
    runtime.Step(100.0);
    Vessik::Ads::CustomizableInterstitialStrategy strategy;
    EXPECT_FALSE(strategy.ShowOnRequestAllowed());
    for (const StrategyCase& c : kCases) {
        EXPECT_EQ(strategy.NeedShowInterstitial(c.levelIndex, c.lastAdDisplayTime,
                                                Settings(c.firstIndex, c.cooldown, c.frequency)),
                  c.expected)
            << c.what;
    }
}

// The cooldown is measured on real time, which runs on while game time is stopped.
TEST(CustomizableInterstitialStrategy, CooldownRunsOnRealTimeWhileGameTimeIsStopped) {
    Engine::Runtime runtime;
    Vessik::Ads::CustomizableInterstitialStrategy strategy;
    const auto settings = Settings(0, 30.0f, 1);
    runtime.Step(10.0);
    const float closedAt = 10.0f;
    // With game time halted at 10 s, the first query comes at real time 30 (20 s elapsed, refused)
    // and the second at 50 (40 s elapsed, allowed). Measured on game time, both would see 0 s and
    // be refused.
    runtime.time.timeScale = 0.0;
    runtime.Step(20.0);
    EXPECT_FALSE(strategy.NeedShowInterstitial(2, closedAt, settings));
    runtime.Step(20.0);
    EXPECT_TRUE(strategy.NeedShowInterstitial(2, closedAt, settings));
}

// The expected column is ignored here: rows that the customizable strategy accepts must be refused
// too.
TEST(ManualInterstitialStrategy, NeverAtMilestonesAlwaysOnRequest) {
    Vessik::Ads::ManualInterstitialStrategy strategy;
    EXPECT_TRUE(strategy.ShowOnRequestAllowed());
    for (const StrategyCase& c : kCases)
        EXPECT_FALSE(strategy.NeedShowInterstitial(c.levelIndex, c.lastAdDisplayTime,
                                                   Settings(c.firstIndex, c.cooldown, c.frequency)))
            << c.what;
}

} // namespace
