#pragma once

#include "data/LocationSpotInfo.h"

#include <cstddef>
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

    // An enemy spot: a cell that lists a spot and is not the spawn. Every such cell holds an enemy
    // group the fighter must beat to clear the board.
    bool IsEnemySpot(const LocationSpotInfo& spot) const {
        return !spot.IsEmptyCell() && spot.id != spawnSpot.id;
    }
    // The same for the entry at this index of the board, by its index; false off the board.
    bool IsEnemySpotAt(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < locationSpots.size() &&
               !locationSpots[static_cast<std::size_t>(index)]->IsEmptyCell() && index != spawnSpot.id;
    }

    LevelInfo() = default;
    LevelInfo(const LevelInfo&) = delete;
    LevelInfo& operator=(const LevelInfo&) = delete;
    LevelInfo(LevelInfo&&) = delete;
    LevelInfo& operator=(LevelInfo&&) = delete;
    ~LevelInfo() = default;
};

} // namespace GameData
