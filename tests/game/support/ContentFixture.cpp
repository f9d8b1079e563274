/*
 * Builds a complete content catalogue for tests without reading any files: template objects are
 * assembled in one scene, their reference fields are filled in by name, and level plans become
 * level records. BuildContent drives the rest; it makes the camera rig, spot, road and effects
 * itself, leaves fighters and screens to two local builders, and calls MakeLevel once for each
 * plan. Raw pointers to the template roots travel in Parts beside the unique_ptr that owns their
 * scene, so pointers and owner move into the provider together.
 */
#include "game/support/ContentFixture.h"

#include "game/support/DestroyProbe.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoView.h"
#include "game/level/CameraView.h"
#include "game/level/LocationRoadPm.h"
#include "game/level/LocationRoadView.h"
#include "game/level/LocationSpotView.h"
#include "game/level/TutorialView.h"
#include "game/player/PlayerView.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/LevelInfoScreenUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"

#include "support/FieldRefs.h"

#include <stdexcept>
#include <string>

namespace GameTest {

namespace {

// The view class depends on `player`, yet the wiring below is shared, because fields are addressed
// by name. Both view classes must therefore keep reference fields called "animator" and
// "modelTransform". The Animator sits on the root beside the view, not on the model child.
Engine::GameObject* MakeFighter(Engine::Scene& scene, const char* name, bool player) {
    Engine::GameObject* root = scene.CreateGameObject(name);
    // The casts give both branches of the conditional one pointer type, which is also the type
    // SetRef takes by reference.
    Engine::Component* view = player ? static_cast<Engine::Component*>(root->AddComponent<Game::PlayerView>())
                                     : static_cast<Engine::Component*>(root->AddComponent<Game::EnemyView>());
    auto* animator = root->AddComponent<Engine::Animator>();
    Engine::GameObject* model = scene.CreateGameObject("Model", &root->GetTransform());
    Engine::GameObject* label = scene.CreateGameObject("HpInfo", &root->GetTransform());
    // The position is local to the fighter's root, so the label stays 2 units above the fighter
    // wherever the root is placed.
    label->GetTransform().SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    auto* hpInfo = label->AddComponent<Game::HpInfoView>();
    auto* text = label->AddComponent<Engine::Text>();
    SetRef(*view, "animator", animator);
    SetRef(*view, "modelTransform", model);
    SetRef(*hpInfo, "hpText", text);
    return root;
}

// Makes one of two shapes. With `withText` the root itself carries the Text, the view's
// "levelText" field is set, and the function returns early with no content child or button.
// Otherwise the view must have "viewRoot" and "playButton" fields, which receive the content child
// and the button below it.
template <class View>
Engine::GameObject* MakeScreen(Engine::Scene& scene, const char* name, bool withText) {
    Engine::GameObject* root = scene.CreateGameObject(name);
    root->AddComponent<Engine::RectTransform>()->Stretch();
    auto* view = root->AddComponent<View>();
    if (withText) {
        auto* text = root->AddComponent<Engine::Text>();
        SetRef(*view, "levelText", text);
        return root;
    }
    Engine::GameObject* content = scene.CreateGameObject("ViewRoot", &root->GetTransform());
    content->AddComponent<Engine::RectTransform>()->Stretch();
    // The button sits in the bottom left corner, away from where the board projects.
    Engine::GameObject* buttonObject = scene.CreateGameObject("PlayButton", &content->GetTransform());
    auto* rect = buttonObject->AddComponent<Engine::RectTransform>();
    rect->anchorMin = glm::vec2(0.0f, 0.0f);
    rect->anchorMax = glm::vec2(0.0f, 0.0f);
    rect->pivot = glm::vec2(0.0f, 0.0f);
    rect->sizeDelta = glm::vec2(80.0f, 80.0f);
    auto* button = buttonObject->AddComponent<Engine::Button>();
    SetRef(*view, "viewRoot", content);
    SetRef(*view, "playButton", button);
    return root;
}

} // namespace

// The call must stay qualified: a plain SetRef here would find this same overload and recurse
// without end. A bare nullptr fits both overloads equally, so a caller clearing a field has to
// cast it to one of the pointer types.
void SetRef(Engine::Component& component, std::string_view field, Engine::GameObject* object) {
    TestSupport::SetRef(component, field, object);
}

void SetRef(Engine::Component& component, std::string_view field, Engine::Component* target) {
    TestSupport::SetRef(component, field, target);
}

// Spot ids come from positions in the list, so the numbers in `connections` must be indices into
// the same plan. A plan of three spots gives ids 0, 1 and 2 and a grid of 3 by 1.
std::unique_ptr<GameData::LevelInfo> MakeLevel(const LevelPlan& plan) {
    auto level = std::make_unique<GameData::LevelInfo>();
    for (std::size_t i = 0; i < plan.spots.size(); ++i) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = static_cast<int>(i);
        spot->unitsHP = plan.spots[i].hp;
        spot->position = plan.spots[i].position;
        spot->connectedSpotsIds = plan.spots[i].connections;
        level->locationSpots.push_back(std::move(spot));
    }
    // An id outside the list, such as -1, or 3 in a plan of three spots, leaves spawnSpot as it
    // was constructed. An empty plan takes the same path even with the default id 0.
    if (plan.spawnId >= 0 && static_cast<std::size_t>(plan.spawnId) < plan.spots.size()) {
        const SpotPlan& spawn = plan.spots[static_cast<std::size_t>(plan.spawnId)];
        level->spawnSpot.id = plan.spawnId;
        level->spawnSpot.unitsHP = spawn.hp;
        level->spawnSpot.position = spawn.position;
        level->spawnSpot.connectedSpotsIds = spawn.connections;
    }
    // The grid is declared as a single row whatever the spots' positions are, so width times
    // height equals the number of spots.
    level->spotsXSize = static_cast<int>(plan.spots.size());
    level->spotsYSize = 1;
    return level;
}

std::unique_ptr<GameData::ContentProvider> BuildContent(std::vector<LevelPlan> levels,
                                                        const ContentOptions& options) {
    GameData::ContentProvider::Parts parts;
    // The scene has to exist before any template, since each one is created through it. The
    // reference below names the scene on the heap, not the pointer, so it stays valid for as long
    // as the scene lives.
    parts.templates = std::make_unique<Engine::Scene>(false);
    Engine::Scene& scene = *parts.templates;

    Engine::GameObject* rig = scene.CreateGameObject("CameraRig");
    auto* cameraView = rig->AddComponent<Game::CameraView>();
    Engine::GameObject* cameraObject = scene.CreateGameObject("Camera", &rig->GetTransform());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // The position is set before the aim because the viewing direction depends on where the camera
    // stands; turning first would aim from the old place.
    cameraObject->GetTransform().SetLocalPosition(options.cameraPosition);
    cameraObject->GetTransform().LookAt(options.cameraLookAt);
    SetRef(*cameraView, "camera", camera);
    parts.cameraView = rig;

    Engine::GameObject* spot = scene.CreateGameObject("Spot");
    // The view stays on the spot's root in both cases. With the option on, a hit on the collider
    // lands on an object that has no LocationSpotView itself, only its parent does.
    Engine::GameObject* colliderHolder =
        options.spotColliderOnChild ? scene.CreateGameObject("Collider", &spot->GetTransform()) : spot;
    colliderHolder->AddComponent<Engine::BoxCollider>()->size = glm::vec3(1.0f, 0.2f, 1.0f);
    auto* spotView = spot->AddComponent<Game::LocationSpotView>();
    Engine::GameObject* mark = scene.CreateGameObject("VisitedMark", &spot->GetTransform());
    SetRef(*spotView, "visitedMark", mark);
    parts.locationSpotView = spot;

    Engine::GameObject* road = scene.CreateGameObject("Road");
    road->AddComponent<Game::LocationRoadView>();
    road->AddComponent<Game::LocationRoadPm>();
    parts.locationRoadView = road;
    parts.locationArrows = scene.CreateGameObject("Arrows");
    parts.locationCrosses = scene.CreateGameObject("Crosses");
    parts.fightKickFx = scene.CreateGameObject("KickFx");
    parts.fightBloodFx = scene.CreateGameObject("BloodFx");

    // A count of zero or less leaves the list empty.
    for (int i = 0; i < options.bioms; ++i)
        parts.levelsBioms.push_back(scene.CreateGameObject("Biome" + std::to_string(i)));
    for (int i = 0; i < options.tutorials; ++i) {
        Engine::GameObject* hint = scene.CreateGameObject("Tutorial" + std::to_string(i));
        hint->AddComponent<Game::TutorialView>();
        // Each hint gets its own place along x: the first stands at 10, the second at 20, all at
        // height 20, so tests can tell them apart by position.
        hint->GetTransform().SetLocalPosition(glm::vec3(10.0f * static_cast<float>(i + 1), 20.0f, 0.0f));
        parts.levelsTutorials.push_back(hint);
    }

    if (options.fighters) {
        parts.playerView = MakeFighter(scene, "Player", true);
        parts.enemyView = MakeFighter(scene, "Enemy", false);
    }
    if (options.screens) {
        parts.startScreenUIView = MakeScreen<Game::StartScreenUIView>(scene, "StartScreen", false);
        parts.levelInfoScreenUIView = MakeScreen<Game::LevelInfoScreenUIView>(scene, "LevelInfoScreen", true);
        parts.winScreenUIView = MakeScreen<Game::WinScreenUIView>(scene, "WinScreen", false);
        parts.gameOverScreenUIView = MakeScreen<Game::GameOverScreenUIView>(scene, "GameOverScreen", false);
    }

    // This has to come after the last template is created, because it visits only the roots that
    // exist at this moment. Child objects get no probe, so one record stands for a whole template.
    if (options.destroyProbes)
        for (Engine::GameObject* root : scene.Roots())
            root->AddComponent<DestroyProbe>();

    parts.servicesSettings = std::make_unique<GameData::ServicesSettings>();
    for (const LevelPlan& plan : levels)
        parts.levels.push_back(MakeLevel(plan));
    return std::make_unique<GameData::ContentProvider>(std::move(parts));
}

} // namespace GameTest
