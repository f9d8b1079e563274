/*
 * Turns hit points into a model size by a linear rule whose slope comes from the level's summed
 * spot hit points.
 */
#include "game/player/FighterScale.h"

namespace Game {

float FighterScale::CountedHp(const GameData::LevelInfo& levelInfo) {
    float sum = 0.0f;
    for (const auto& spot : levelInfo.locationSpots)
        if (spot && !spot->IsEmptyCell())
            sum += static_cast<float>(spot->unitsHP);
    return sum;
}

float FighterScale::ScalePerHp(const GameData::LevelInfo& levelInfo,
                               const GameData::PlayerSettings& settings) {
    const float sum = CountedHp(levelInfo);
    if (sum == 0.0f)
        return 0.0f;
    return (settings.MaxScale() - settings.MinScale()) / sum;
}

glm::vec3 FighterScale::UniformScale(const GameData::PlayerSettings& settings, float scalePerHp, int hp) {
    // With MinScale 1, MaxScale 2 and a counted total of 50 the slope is 0.02, so 25 hp gives 1.5.
    // Hit points above the total are not clamped and exceed MaxScale.
    const float s = settings.MinScale() + scalePerHp * static_cast<float>(hp);
    return glm::vec3(s, s, s);
}

} // namespace Game
