/*
 * Runs a small engine for board tests: it can build one level at a time, feeds pointer input at
 * world positions and steps whole frames. Input is only queued by Press and Release, and a later
 * Step lets the game see it. Anything that aims at a world point needs a main camera first, from
 * AddCamera or a built level.
 */
#include "game/support/BoardRig.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace GameTest {

BoardRig::BoardRig(std::unique_ptr<GameData::ContentProvider> provided)
    : content(std::move(provided))
    , runtime(std::make_unique<Engine::Runtime>()) {
    uiRoot = runtime->scene.CreateGameObject("UIRoot");
    uiRoot->AddComponent<Engine::RectTransform>()->Stretch();
    uiRoot->AddComponent<Engine::Canvas>();
}

BoardRig::~BoardRig() {
    // The level has to go while the engine that holds its objects exists; the engine then goes
    // before the triggers and the index.
    DisposeLevel();
    runtime.reset();
}

Game::LevelEntity& BoardRig::BuildLevel(std::size_t levelNumber, int index) {
    // Done before the index changes, so the old level never sees the new value.
    DisposeLevel();
    levelIndex.SetValue(index);
    level = std::make_shared<Game::LevelEntity>(Game::LevelEntity::Ctx{
        .levelIndex = levelIndex,
        .levelInfo = content->Levels().at(levelNumber),
        .onStart = onStart,
        .onWin = onWin,
        .onLoss = onLoss,
        .contentProvider = content.get(),
        .uiRoot = &uiRoot->GetTransform(),
    });
    return *level;
}

void BoardRig::DisposeLevel() {
    if (level)
        level->Dispose();
    level.reset();
}

Engine::GameObject* BoardRig::AddCamera() {
    return runtime->scene.Instantiate(*content->CameraView());
}

void BoardRig::Step(int frames) {
    runtime->StepFrames(frames);
}

void BoardRig::Wait(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6 frames and becomes 31. The small subtraction stops
    // a rounding error just above a whole number from adding a frame.
    Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)));
}

glm::vec2 BoardRig::ScreenPoint(const glm::vec3& world) const {
    const glm::vec3 screen = Engine::Camera::Main()->WorldToScreenPoint(world);
    return glm::vec2(screen.x, screen.y);
}

void BoardRig::Press(const glm::vec3& world) {
    runtime->input.FeedDown(ScreenPoint(world));
}

void BoardRig::Release(const glm::vec3& world) {
    runtime->input.FeedUp(ScreenPoint(world));
}

void BoardRig::Tap(const glm::vec3& world) {
    Press(world);
    Release(world);
    Step();
}

std::vector<Engine::GameObject*> BoardRig::Named(std::string_view name) const {
    std::vector<Engine::GameObject*> found;
    runtime->scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (object.Name() == name)
            found.push_back(&object);
    });
    return found;
}

} // namespace GameTest
