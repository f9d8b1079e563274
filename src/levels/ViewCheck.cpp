/*
 * Checks whether a level's spots can be seen and tapped on a given screen. The three functions
 * share no state and skip empty cells. Two project points through the camera, while the overlap
 * test compares ground positions alone.
 */
#include "levels/ViewCheck.h"

#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Levels {

std::vector<int> SpotsOutOfView(const GameData::LevelInfo& level, const Engine::Camera& camera,
                                glm::vec2 screen) {
    std::vector<int> outside;
    for (const auto& spot : level.locationSpots) {
        if (spot->IsEmptyCell()) {
            continue;
        }
        const glm::vec3 point = camera.WorldToScreenPoint(spot->position, screen);
        // Depth is tested too, since a point behind the camera can still project to x and y within
        // the screen. Points exactly on an edge count as in view.
        if (point.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y) {
            outside.push_back(spot->id);
        }
    }
    return outside;
}

float NarrowestTapBox(const GameData::LevelInfo& level, const Engine::Camera& camera, glm::vec2 tapBox,
                      glm::vec2 screen) {
    float narrowest = std::numeric_limits<float>::max();
    bool any = false;
    for (const auto& spot : level.locationSpots) {
        if (spot->IsEmptyCell()) {
            continue;
        }
        // The bounds start inverted so that the first corner sets both.
        glm::vec2 low{std::numeric_limits<float>::max()};
        glm::vec2 high{std::numeric_limits<float>::lowest()};
        for (const glm::vec2 corner : {glm::vec2{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}) {
            const glm::vec3 at = spot->position + glm::vec3(corner.x * tapBox.x, 0.0f, corner.y * tapBox.y);
            const glm::vec3 point = camera.WorldToScreenPoint(at, screen);
            low = glm::min(low, glm::vec2(point));
            high = glm::max(high, glm::vec2(point));
        }
        narrowest = std::min({narrowest, high.x - low.x, high.y - low.y});
        any = true;
    }
    // Without spots the running minimum is still the largest float, so 0 is returned instead.
    return any ? narrowest : 0.0f;
}

std::vector<std::pair<int, int>> OverlappingTapBoxes(const GameData::LevelInfo& level, glm::vec2 tapBox) {
    std::vector<std::pair<int, int>> overlapping;
    for (std::size_t i = 0; i < level.locationSpots.size(); ++i) {
        const auto& a = *level.locationSpots[i];
        for (std::size_t j = i + 1; j < level.locationSpots.size() && !a.IsEmptyCell(); ++j) {
            const auto& b = *level.locationSpots[j];
            // Equal boxes overlap when their centres are less than one full box apart on both
            // axes: for width 2, a distance of 1.9 along x overlaps, 2.0 merely touches.
            if (!b.IsEmptyCell() && std::abs(a.position.x - b.position.x) < tapBox.x &&
                std::abs(a.position.z - b.position.z) < tapBox.y) {
                overlapping.emplace_back(a.id, b.id);
            }
        }
    }
    return overlapping;
}

} // namespace Levels
