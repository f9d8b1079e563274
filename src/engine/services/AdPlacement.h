#pragma once

#include <string>

namespace Engine {

// A placement of the ad mediation service, with the reward a rewarded video gives there.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;

    friend bool operator==(const AdPlacement&, const AdPlacement&) = default;
};

} // namespace Engine
