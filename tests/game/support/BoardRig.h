#pragma once

#include "data/ContentProvider.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/level/LevelEntity.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace GameTest {

// A running engine with a content catalogue, a UI root and the game's level triggers, for building
// board parts (or a whole level) without the rest of the game. Frames are 1/60 s.
class BoardRig {
public:
    explicit BoardRig(std::unique_ptr<GameData::ContentProvider> content);
    ~BoardRig();
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    // Builds Levels[level] with the running index `index`; the rig keeps it and disposes it last.
    Game::LevelEntity& BuildLevel(std::size_t level, int index);
    void DisposeLevel();
    const GameData::LevelInfo& Level(std::size_t level) const { return *content->Levels().at(level); }

    // A copy of the camera rig template alone, for parts that need the main camera.
    Engine::GameObject* AddCamera();

    void Step(int frames = 1);
    void Wait(double seconds);
    glm::vec2 ScreenPoint(const glm::vec3& world) const;
    void Press(const glm::vec3& world);
    void Release(const glm::vec3& world);
    // Press and release within one frame, then that frame.
    void Tap(const glm::vec3& world);

    std::vector<Engine::GameObject*> Named(std::string_view name) const;
    std::size_t LiveObjects() const { return runtime->scene.LiveObjectCount(); }

    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::GameObject* uiRoot = nullptr;
    Engine::ObservableValue<int> levelIndex{0};
    Vessik::Reactive::ReactiveTrigger onStart, onWin, onLoss;
    std::shared_ptr<Game::LevelEntity> level;
};

} // namespace GameTest
