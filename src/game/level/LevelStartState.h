#pragma once

#include "data/LevelInfo.h"
#include "data/LocationSpotInfo.h"

#include <vector>

namespace Game {

// Where a level is picked up again: the spots won so far, in the order they were fought. Empty is a
// fresh level. The fighter stands on the last of them with the spawn's hit points plus theirs.
struct LevelStartState {
    using Spot = const GameData::LocationSpotInfo*;

    std::vector<Spot> fightsWon;

    bool IsFresh() const { return fightsWon.empty(); }
    Spot FighterSpot(const GameData::LevelInfo& level) const {
        return fightsWon.empty() ? &level.spawnSpot : fightsWon.back();
    }
    int FighterHp(const GameData::LevelInfo& level) const {
        int hp = level.spawnSpot.unitsHP;
        for (const Spot spot : fightsWon)
            hp += spot->unitsHP;
        return hp;
    }
    // The spot the fighter came from to fight the n-th won fight.
    Spot CameFrom(const GameData::LevelInfo& level, std::size_t n) const {
        return n == 0 ? &level.spawnSpot : fightsWon[n - 1];
    }
};

} // namespace Game
