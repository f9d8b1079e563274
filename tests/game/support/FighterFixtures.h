#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LocationSpotInfo.h"
#include "data/PlayerSettings.h"
#include "engine/core/Runtime.h"
#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/PlayerState.h"
#include "game/enemy/EnemyEntity.h"
#include "game/player/PlayerEntity.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace FighterFixtures {

inline constexpr double kFrame = 1.0 / 60.0;

// One cell of a level built in code.
struct SpotCell {
    int id;
    int hp;
    glm::vec3 position;
    std::vector<int> links;
};

// A level whose locationSpots are `spots` in order (ids must equal indices); spawnSpot copies the
// entry with `spawnId`.
std::unique_ptr<GameData::LevelInfo> MakeLevel(int spawnId, const std::vector<SpotCell>& spots);

// Sets the authored reference field `name` of `component` (as a template author would).
void SetRef(Engine::Component& component, std::string_view name, Engine::GameObject* object);
void SetRef(Engine::Component& component, std::string_view name, Engine::Component* target);

// A catalogue built in a template scene that never runs: the fighter views (model "Model" with an
// Animator, label "HpLabel" with HpInfoView and Text), the two effects and the four screens (content
// object "Content" as viewRoot, "PlayButton" with a Button, caption text "LevelText").
std::unique_ptr<GameData::ContentProvider>
MakeContent(std::vector<std::unique_ptr<GameData::LevelInfo>> levels = {},
            const GameData::PlayerSettings::Values& settings = {});

// Steps frames of 1/60 s until the game time reaches `seconds`.
void StepUntil(Engine::Runtime& rt, double seconds);

// The first object of this name below `root` (depth first), or null.
Engine::GameObject* Child(const Engine::GameObject& root, std::string_view name);

// Live objects of this name in the running scene.
std::vector<Engine::GameObject*> FindLive(Engine::Runtime& rt, std::string_view name);

// The shared values and events of one level, as the level assembly owns them, with builders of the
// fighters' Ctx records. WireRules() adds the least of the level rules: a reached spot starts its
// fight (the player wins with strictly more hit points), and the end of the fight animation ends it.
struct Board {
    Engine::ObservableValue<int> playerHp{0};
    Engine::ObservableValue<Game::PlayerState> playerState{Game::PlayerState::WAITING};
    Engine::ObservableValue<glm::vec3> playerPosition{glm::vec3(0.0f)};
    Engine::ObservableValue<const GameData::LocationSpotInfo*> startPlayerLocationSpot{nullptr};
    Engine::ObservableValue<const GameData::LocationSpotInfo*> currentPlayerLocationSpot{nullptr};
    Engine::ObservableValue<const GameData::LocationSpotInfo*> targetLocationSpot{nullptr};
    Vessik::Reactive::ReactiveEvent<const GameData::LocationSpotInfo*> onLocationSpotReached;
    Vessik::Reactive::ReactiveTrigger onWin;
    Vessik::Reactive::ReactiveEvent<bool, const GameData::LocationSpotInfo*> onFightStart;
    Vessik::Reactive::ReactiveEvent<bool, const GameData::LocationSpotInfo*> onFightEnd;
    Vessik::Reactive::ReactiveEvent<bool> onFightAnimationEnd;
    Game::SpotEvent<> targeted;
    Game::SpotEvent<bool> fightStarts;
    bool followed = false;
    std::vector<Engine::DisposableHandle> rules;

    Game::PlayerEntity::Ctx PlayerCtx(const GameData::LevelInfo* level,
                                      const GameData::ContentProvider* content);
    Game::EnemyEntity::Ctx EnemyCtx(const GameData::LevelInfo* level, const GameData::LocationSpotInfo* spot,
                                    const GameData::ContentProvider* content);
    void WireRules();
};

} // namespace FighterFixtures
