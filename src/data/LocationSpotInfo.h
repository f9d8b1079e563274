#pragma once

#include <glm/vec3.hpp>

#include <algorithm>
#include <vector>

namespace GameData {

// One cell of a level's board. Records are shared by identity: the running board passes the very
// entries of a level around, so a record is never copied or moved once made.
struct LocationSpotInfo {
    int id = 0;
    int unitsHP = 0;
    glm::vec3 position{0.0f};
    std::vector<int> connectedSpotsIds;

    // A cell that lists no spot is no spot at all: no view, no road, no fighter, never entered.
    bool IsEmptyCell() const { return connectedSpotsIds.empty(); }
    // The fighter may move from this spot to the one with this id only when this spot lists it.
    bool Lists(int spotId) const {
        return std::find(connectedSpotsIds.begin(), connectedSpotsIds.end(), spotId) !=
               connectedSpotsIds.end();
    }

    LocationSpotInfo() = default;
    LocationSpotInfo(const LocationSpotInfo&) = delete;
    LocationSpotInfo& operator=(const LocationSpotInfo&) = delete;
    LocationSpotInfo(LocationSpotInfo&&) = delete;
    LocationSpotInfo& operator=(LocationSpotInfo&&) = delete;
    ~LocationSpotInfo() = default;
};

} // namespace GameData
