/*
 * Projects the centre of each non-empty spot to the screen and collects the ids of those that fall
 * outside it, in board order.
 */
#include "levels/ViewCheck.h"

#include "engine/camera/Camera.h"

namespace Levels {

std::vector<int> SpotsOutOfView(const GameData::LevelInfo& level, const Engine::Camera& camera,
                                glm::vec2 screen) {
    std::vector<int> outside;
    for (const auto& spot : level.locationSpots) {
        if (spot->IsEmptyCell()) {
            continue;
        }
        const glm::vec3 point = camera.WorldToScreenPoint(spot->position, screen);
        // A point exactly on an edge still counts as shown: on a 720 wide screen x = 720 passes.
        if (point.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y) {
            outside.push_back(spot->id);
        }
    }
    return outside;
}

} // namespace Levels
