#pragma once

#include "data/LevelInfo.h"
#include "game/level/LevelStartState.h"

#include <optional>
#include <string>

namespace Game {

// The next fight of a winning order from where the fighter stands, worked out by the level solver on
// the board as it is now: the won spots taken off, the fighter's spot with its hit points as the start.
class HintFinder {
public:
    struct Answer {
        // The spot to fight next; null when no win is left from here (or none could be found).
        const GameData::LocationSpotInfo* next = nullptr;
        std::string reason;
    };

    static Answer NextFight(const GameData::LevelInfo& level, const LevelStartState& played);
};

} // namespace Game
