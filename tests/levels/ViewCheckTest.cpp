#include "levels/ViewCheck.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A board of one spot at each place, seen by a camera ten units before the origin, looking at it.
TEST(ViewCheck, ASpotPastAnyEdgeOfTheScreenOrBehindTheCameraIsOutOfView) {
    Engine::Runtime runtime;
    Engine::GameObject* object = runtime.scene.CreateGameObject("camera");
    object->GetTransform().SetPosition({0, 0, -10});
    object->GetTransform().LookAt({0, 0, 0});
    const Engine::Camera& camera = *object->AddComponent<Engine::Camera>();

    const glm::vec3 places[] = {
        {0, 0, 0},   // 0: the middle
        {-40, 0, 0}, // 1: past the left edge
        {40, 0, 0},  // 2: past the right edge
        {0, 40, 0},  // 3: above the top
        {0, -40, 0}, // 4: below the bottom
        {0, 0, -20}, // 5: behind the camera
        {2, -4, 0},  // 6: inside, near the bottom
    };
    GameData::LevelInfo level;
    for (const glm::vec3& place : places) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = static_cast<int>(level.locationSpots.size());
        spot->position = place;
        spot->connectedSpotsIds = {0};
        level.locationSpots.push_back(std::move(spot));
    }
    // An empty cell is no spot, wherever it lies.
    auto empty = std::make_unique<GameData::LocationSpotInfo>();
    empty->id = 7;
    empty->position = {0, -40, 0};
    level.locationSpots.push_back(std::move(empty));

    EXPECT_EQ(Levels::SpotsOutOfView(level, camera), (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
