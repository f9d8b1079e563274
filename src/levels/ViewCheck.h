#pragma once

#include "data/LevelInfo.h"

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace Engine {
class Camera;
}

namespace Levels {

// The screen size levels are checked at: a portrait phone.
inline constexpr glm::vec2 ReferenceView{720.0f, 1280.0f};

// The ids of the spots (non-empty cells) whose centre the camera does not show on a screen of the
// given size: outside it, or behind the camera. Such a spot can be tapped by a script but not by a
// person.
std::vector<int> SpotsOutOfView(const GameData::LevelInfo& level, const Engine::Camera& camera,
                                glm::vec2 screen = ReferenceView);

// The narrowest a spot's tap box (tapBox wide along x and deep along z, on the ground around its
// centre) shows on the screen, in pixels: the smaller side of the rectangle its corners project to.
// 0 for a board without spots.
float NarrowestTapBox(const GameData::LevelInfo& level, const Engine::Camera& camera, glm::vec2 tapBox,
                      glm::vec2 screen = ReferenceView);

// The pairs of spots (ids, smaller first) whose tap boxes overlap, whatever the camera: a tap meant for
// one of them may reach the other.
std::vector<std::pair<int, int>> OverlappingTapBoxes(const GameData::LevelInfo& level, glm::vec2 tapBox);

// The least a finger needs: a tap box narrower than this on the screen is hard to hit.
inline constexpr float MinTapPixels = 64.0f;

} // namespace Levels
