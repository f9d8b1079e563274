/*
 * Gives each ad type's name as a string literal, which callers must not free; values outside the
 * enum give "Unknown".
 */
#include "framework/ads/AdCallbackInfo.h"

namespace Vessik::Ads {

const char* EnumName(AdCallbackInfo::AdType type) {
    switch (type) {
    case AdCallbackInfo::AdType::BANNER:
        return "BANNER";
    case AdCallbackInfo::AdType::INTERSTITIAL:
        return "INTERSTITIAL";
    case AdCallbackInfo::AdType::REWARDED:
        return "REWARDED";
    }
    return "Unknown";
}

} // namespace Vessik::Ads
