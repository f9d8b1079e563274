#pragma once

namespace GameData {

// Which interstitial strategy the ads controller uses. The underlying int may hold any value read
// from elsewhere; the ads controller refuses values outside the two named ones.
enum class InterstitialAdsStrategy : int { Manually = 0, Customizable = 1 };

} // namespace GameData
