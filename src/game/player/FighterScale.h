#pragma once

#include "data/LevelInfo.h"
#include "data/PlayerSettings.h"

#include <glm/vec3.hpp>

namespace Game {

// The size rule shared by the player's fighter and the enemies: MinScale at zero hit points, MaxScale
// at the level's counted total (the hit points of every spot that has connections).
class FighterScale {
public:
    // (MaxScale - MinScale) / counted total; 0 when the total is 0, so every fighter keeps MinScale.
    static float ScalePerHp(const GameData::LevelInfo& levelInfo, const GameData::PlayerSettings& settings);
    static float CountedHp(const GameData::LevelInfo& levelInfo);
    static glm::vec3 UniformScale(const GameData::PlayerSettings& settings, float scalePerHp, int hp);
};

} // namespace Game
