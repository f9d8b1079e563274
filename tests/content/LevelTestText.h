#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace LevelTest {

struct Spot {
    int hp;
    std::vector<int> connections;
};

// A level document with the spots in one row along X (id = index); the spawn record repeats the
// board entry spawnId, with the fighter's starting hit points spawnHp.
inline nlohmann::ordered_json LevelJson(int spawnId, int spawnHp, const std::vector<Spot>& spots) {
    nlohmann::ordered_json level;
    level["spotsXSize"] = spots.size();
    level["spotsYSize"] = 1;
    nlohmann::ordered_json board = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        nlohmann::ordered_json spot;
        spot["id"] = i;
        spot["unitsHP"] = spots[i].hp;
        spot["position"] = {3.0 * static_cast<double>(i), 0.0, 0.0};
        spot["connectedSpotsIds"] = spots[i].connections;
        board.push_back(spot);
    }
    nlohmann::ordered_json spawn = board.at(static_cast<std::size_t>(spawnId));
    spawn["unitsHP"] = spawnHp;
    level["spawnSpot"] = spawn;
    level["locationSpots"] = board;
    return level;
}

inline std::string LevelText(int spawnId, int spawnHp, const std::vector<Spot>& spots) {
    return LevelJson(spawnId, spawnHp, spots).dump(2);
}

} // namespace LevelTest
