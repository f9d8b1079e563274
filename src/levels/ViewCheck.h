#pragma once

#include "data/LevelInfo.h"

#include <glm/vec2.hpp>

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

} // namespace Levels
