#include "framework/ads/CustomizableInterstitialStrategy.h"

#include "engine/core/Time.h"

#include <cstdint>

namespace Vessik::Ads {

bool CustomizableInterstitialStrategy::NeedShowInterstitial(int levelIndex, float lastAdDisplayTime,
                                                            const GameData::AdsSettings& settings) {
    // Widened so that a first display index of INT_MIN means "from the very start" instead of
    // overflowing.
    const std::int64_t firstIndex =
        static_cast<std::int64_t>(settings.interstitialFirstDisplayLevelIndex) - 1;
    if (levelIndex < firstIndex)
        return false;

    const float now = Engine::Time::RealtimeSinceStartup();
    if (now - lastAdDisplayTime < settings.interstitialDisplayCooldown)
        return false;

    // A frequency of 0 has no "every n-th level" reading; it is taken to mean "never", so a mistyped
    // setting cannot flood the player with ads. A negative frequency counts like its magnitude (the
    // remainder of a truncating division is 0 for both); the division is done in 64 bits so that
    // INT_MIN % -1 is defined.
    const std::int64_t frequency = settings.levelsWithInterstitialFrequency;
    if (frequency == 0)
        return false;
    return static_cast<std::int64_t>(levelIndex) % frequency == 0;
}

} // namespace Vessik::Ads
