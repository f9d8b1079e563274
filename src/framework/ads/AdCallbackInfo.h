#pragma once

#include <string>

namespace Vessik::Ads {

// One notice of the ads controller: an availability check, a start attempt or a completed view.
// A new record is made for every notice; subscribers may keep it.
struct AdCallbackInfo {
    enum class AdType : int { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };

    AdType adType = AdType::BANNER;
    // Whether the check or attempt succeeded; always true for a watch.
    bool result = false;
    // The label of the last request of this ad type; empty when none was recorded.
    std::string placement;

    bool operator==(const AdCallbackInfo&) const = default;
};

const char* EnumName(AdCallbackInfo::AdType type);

} // namespace Vessik::Ads
