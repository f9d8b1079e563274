#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace GameTest {

// One cell of a fixture level; its id is its index in the level.
struct SpotPlan {
    int hp = 0;
    glm::vec3 position{0.0f};
    std::vector<int> connections;
};

struct LevelPlan {
    int spawnId = 0;
    std::vector<SpotPlan> spots;
};

// The spawn record repeats the spawn cell's hit points, position and connections.
std::unique_ptr<GameData::LevelInfo> MakeLevel(const LevelPlan& plan);

// Sets an authored reference field by its name, as a content loader does.
void SetRef(Engine::Component& component, std::string_view field, Engine::GameObject* object);
void SetRef(Engine::Component& component, std::string_view field, Engine::Component* target);

struct ContentOptions {
    int bioms = 1;
    int tutorials = 0;
    // Fighter and screen templates with their real views; off leaves them absent.
    bool fighters = true;
    bool screens = true;
    // The spot's collider on a child object instead of the spot's root.
    bool spotColliderOnChild = false;
    // A DestroyProbe on every template root.
    bool destroyProbes = false;
    // The camera rig sits here looking down at the board (the camera is the rig's child).
    glm::vec3 cameraPosition{0.0f, 30.0f, -20.0f};
    glm::vec3 cameraLookAt{0.0f, 0.0f, 0.0f};
};

// Builds a content catalogue in code: every template is made in a scene that never runs.
//   CameraRig: CameraView, child "Camera" with a Camera (its "camera" field)
//   Spot:      BoxCollider + LocationSpotView, child "VisitedMark" (its "visitedMark" field)
//   Road:      LocationRoadView + LocationRoadPm;  Arrows: an empty object
//   Biome<i>, Tutorial<i> (with a TutorialView)
//   Player / Enemy: the fighter view with an Animator, child "Model", child "HpInfo" with HpInfoView + Text
//   the four screens, each with a "ViewRoot" child holding a Button in the bottom left corner
std::unique_ptr<GameData::ContentProvider> BuildContent(std::vector<LevelPlan> levels,
                                                        const ContentOptions& options = {});

} // namespace GameTest
