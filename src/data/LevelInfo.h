#pragma once

#include "data/LocationSpotInfo.h"

#include <memory>
#include <vector>

namespace GameData {

// An authored level: a grid of location spots and the fighter's spawn record. Held by
// std::unique_ptr in the content catalogue for the whole run; the game reads it through a pointer.
class LevelInfo {
public:
    using LocationSpotInfo = GameData::LocationSpotInfo;

    int spotsXSize = 0;
    int spotsYSize = 0;
    LocationSpotInfo spawnSpot;
    std::vector<std::unique_ptr<LocationSpotInfo>> locationSpots;

    LevelInfo() = default;
    LevelInfo(const LevelInfo&) = delete;
    LevelInfo& operator=(const LevelInfo&) = delete;
    LevelInfo(LevelInfo&&) = delete;
    LevelInfo& operator=(LevelInfo&&) = delete;
    ~LevelInfo() = default;
};

} // namespace GameData
