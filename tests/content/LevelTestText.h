#pragma once

#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace LevelTest {

struct Spot {
    int hp;
    std::vector<int> connections;
};

// A level document with the spots in one row along X (id = index); the spawn record repeats the
// board entry spawnId, with the fighter's starting hit points spawnHp.
inline Engine::Json LevelJson(int spawnId, int spawnHp, const std::vector<Spot>& spots) {
    Engine::Json level;
    level["spotsXSize"] = spots.size();
    level["spotsYSize"] = 1;
    Engine::Json board = Engine::Json::Array();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Engine::Json spot;
        spot["id"] = i;
        spot["unitsHP"] = spots[i].hp;
        spot["position"] = Engine::Json::Array({3.0 * static_cast<double>(i), 0.0, 0.0});
        Engine::Json connections = Engine::Json::Array();
        for (int id : spots[i].connections)
            connections.Push(id);
        spot["connectedSpotsIds"] = std::move(connections);
        board.Push(spot);
    }
    Engine::Json spawn = board[static_cast<std::size_t>(spawnId)];
    spawn["unitsHP"] = spawnHp;
    level["spawnSpot"] = spawn;
    level["locationSpots"] = board;
    return level;
}

inline std::string LevelText(int spawnId, int spawnHp, const std::vector<Spot>& spots) {
    return LevelJson(spawnId, spawnHp, spots).Dump(2);
}

} // namespace LevelTest
