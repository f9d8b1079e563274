/*
 * Builds in code the levels and templates that fighter tests run on, and wires the events of one
 * level. MakeContent fills a template scene with fighters, effects and screens, linking their
 * parts through SetRef, and hands the scene and the levels over to the catalogue. Board holds the
 * values and events that the player and the enemies of a level share and puts them into their Ctx
 * records. Once WireRules has been called, a reached spot leads to a fight start, and the end of
 * the fight animation leads to the fight end.
 */
#include "game/support/FighterFixtures.h"

#include "engine/anim/Animator.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoView.h"
#include "game/player/FighterScale.h"
#include "game/player/PlayerView.h"
#include "game/ui/GameOverScreenUIView.h"
#include "game/ui/LevelInfoScreenUIView.h"
#include "game/ui/StartScreenUIView.h"
#include "game/ui/WinScreenUIView.h"

#include "support/FieldRefs.h"

#include <stdexcept>
#include <string>

namespace FighterFixtures {

namespace {

// Used for both the player and the enemy view, so each must have reference fields called
// "animator" and "modelTransform". The fields are found by these strings at run time, so renaming
// one in a view is not caught by the compiler here.
template <class View>
Engine::GameObject* MakeFighter(Engine::Scene& templates, std::string_view name) {
    Engine::GameObject* root = templates.CreateGameObject(name);
    auto* view = root->AddComponent<View>();
    Engine::GameObject* model = templates.CreateGameObject("Model", &root->GetTransform());
    auto* animator = model->AddComponent<Engine::Animator>();
    Engine::GameObject* label = templates.CreateGameObject("HpLabel", &root->GetTransform());
    auto* hpInfo = label->AddComponent<Game::HpInfoView>();
    auto* text = label->AddComponent<Engine::Text>();
    SetRef(*view, "animator", animator);
    SetRef(*view, "modelTransform", model);
    SetRef(*hpInfo, "hpText", text);
    return root;
}

// The view sits on the root, but its viewRoot is the Content child. The button hangs below
// Content, so whatever a screen does to its viewRoot reaches the button too.
template <class View>
Engine::GameObject* MakeScreen(Engine::Scene& templates, std::string_view name) {
    Engine::GameObject* root = templates.CreateGameObject(name);
    root->AddComponent<Engine::RectTransform>()->Stretch();
    auto* view = root->AddComponent<View>();
    Engine::GameObject* content = templates.CreateGameObject("Content", &root->GetTransform());
    content->AddComponent<Engine::RectTransform>()->Stretch();
    Engine::GameObject* button = templates.CreateGameObject("PlayButton", &content->GetTransform());
    button->AddComponent<Engine::RectTransform>();
    auto* clickable = button->AddComponent<Engine::Button>();
    SetRef(*view, "viewRoot", content);
    SetRef(*view, "playButton", clickable);
    return root;
}

} // namespace

// The namespace has to be written out: an unqualified call would pick this same function and
// recurse without end.
void SetRef(Engine::Component& component, std::string_view name, Engine::GameObject* object) {
    TestSupport::SetRef(component, name, object);
}

void SetRef(Engine::Component& component, std::string_view name, Engine::Component* target) {
    TestSupport::SetRef(component, name, target);
}

// The cells form a grid of one row, so three cells give a size of 3 by 1. Ids are stored as given,
// without checking that they match the positions in the list.
std::unique_ptr<GameData::LevelInfo> MakeLevel(int spawnId, const std::vector<SpotCell>& spots) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->spotsXSize = static_cast<int>(spots.size());
    level->spotsYSize = 1;
    for (const SpotCell& cell : spots) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = cell.id;
        spot->unitsHP = cell.hp;
        spot->position = cell.position;
        spot->connectedSpotsIds = cell.links;
        // The spawn cell is copied into its own record and also stays in locationSpots. If no cell
        // has spawnId, spawnSpot keeps its default values.
        if (cell.id == spawnId) {
            level->spawnSpot.id = cell.id;
            level->spawnSpot.unitsHP = cell.hp;
            level->spawnSpot.position = cell.position;
            level->spawnSpot.connectedSpotsIds = cell.links;
        }
        level->locationSpots.push_back(std::move(spot));
    }
    return level;
}

std::unique_ptr<GameData::ContentProvider>
MakeContent(std::vector<std::unique_ptr<GameData::LevelInfo>> levels,
            const GameData::PlayerSettings::Values& settings) {
    GameData::ContentProvider::Parts parts;
    parts.templates = std::make_unique<Engine::Scene>(false);
    // The scene lives on the heap behind a unique_ptr, so this reference and the template pointers
    // stored in parts stay valid when parts is moved into the catalogue at the end.
    Engine::Scene& templates = *parts.templates;
    parts.playerView = MakeFighter<Game::PlayerView>(templates, "PlayerView");
    parts.enemyView = MakeFighter<Game::EnemyView>(templates, "EnemyView");
    // Walks over the addresses of the two effect fields: comparing the address picks the name, and
    // writing through it stores the object in the right field.
    for (auto* fx : {&parts.fightKickFx, &parts.fightBloodFx}) {
        Engine::GameObject* object =
            templates.CreateGameObject(fx == &parts.fightKickFx ? "FightKickFx" : "FightBloodFx");
        object->AddComponent<Engine::ParticleBurst>();
        *fx = object;
    }
    parts.startScreenUIView = MakeScreen<Game::StartScreenUIView>(templates, "StartScreen");
    parts.winScreenUIView = MakeScreen<Game::WinScreenUIView>(templates, "WinScreen");
    parts.gameOverScreenUIView = MakeScreen<Game::GameOverScreenUIView>(templates, "GameOverScreen");
    // The caption has no viewRoot or play button, only a text, so MakeScreen does not fit and it
    // is put together by hand.
    Engine::GameObject* caption = templates.CreateGameObject("LevelInfoScreen");
    caption->AddComponent<Engine::RectTransform>()->Stretch();
    auto* captionView = caption->AddComponent<Game::LevelInfoScreenUIView>();
    Engine::GameObject* captionText = templates.CreateGameObject("LevelText", &caption->GetTransform());
    captionText->AddComponent<Engine::RectTransform>();
    SetRef(*captionView, "levelText", captionText->AddComponent<Engine::Text>());
    parts.levelInfoScreenUIView = caption;
    parts.levels = std::move(levels);
    parts.playerSettings = std::make_unique<GameData::PlayerSettings>(settings);
    return std::make_unique<GameData::ContentProvider>(std::move(parts));
}

// `seconds` is a point in game time, not a duration, so a time already reached steps no frame. The
// small tolerance absorbs rounding: thirty sums of 1/60 may land just under 0.5, and without it a
// 31st frame would run. Game time has to advance for the loop to end.
void StepUntil(Engine::Runtime& rt, double seconds) {
    while (rt.time.gameTime < seconds - 1e-9)
        rt.Step(kFrame);
}

Engine::GameObject* Child(const Engine::GameObject& root, std::string_view name) {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child of the same name. The root itself is not compared.
    for (const Engine::Transform* child : root.GetTransform().Children()) {
        if (child->Owner().Name() == name)
            return &child->Owner();
        if (Engine::GameObject* found = Child(child->Owner(), name))
            return found;
    }
    return nullptr;
}

std::vector<Engine::GameObject*> FindLive(Engine::Runtime& rt, std::string_view name) {
    std::vector<Engine::GameObject*> found;
    rt.scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (object.Name() == name)
            found.push_back(&object);
    });
    return found;
}

// Designated initializers must follow the order in which Ctx declares its fields, so a reordering
// there has to be repeated here. Level and content go in as raw pointers and remain the caller's
// to keep alive.
Game::PlayerEntity::Ctx Board::PlayerCtx(const GameData::LevelInfo* level,
                                         const GameData::ContentProvider* content) {
    return Game::PlayerEntity::Ctx{
        .playerHp = playerHp,
        .playerState = playerState,
        .playerPosition = playerPosition,
        .startPlayerLocationSpot = startPlayerLocationSpot,
        .currentPlayerLocationSpot = currentPlayerLocationSpot,
        .targetLocationSpot = targetLocationSpot,
        .onLocationSpotReached = onLocationSpotReached,
        .onWin = onWin,
        .onFightStart = onFightStart,
        .onFightEnd = onFightEnd,
        .onFightAnimationEnd = onFightAnimationEnd,
        .levelInfo = level,
        .contentProvider = content,
    };
}

Game::EnemyEntity::Ctx Board::EnemyCtx(const GameData::LevelInfo* level,
                                       const GameData::LocationSpotInfo* spot,
                                       const GameData::ContentProvider* content) {
    // Fed where the enemies' own subscriptions would stand, as the level entity does.
    if (!followed) {
        rules.push_back(targeted.Follow(targetLocationSpot));
        rules.push_back(fightStarts.Follow(onFightStart));
        followed = true;
    }
    // The scale is worked out from the whole level, so all enemies of one level get the same
    // value. Both level and content are dereferenced here and must not be null.
    return Game::EnemyEntity::Ctx{
        .scalePerHp = Game::FighterScale::ScalePerHp(*level, content->Settings().PlayerSettings()),
        .locationSpotInfo = spot,
        .currentPlayerLocationSpot = currentPlayerLocationSpot,
        .targetLocationSpot = targetLocationSpot,
        .targeted = targeted,
        .fightStarts = fightStarts,
        .onWin = onWin,
        .onFightEnd = onFightEnd,
        .contentProvider = content,
    };
}

// Call it once per board, since a second call would add every rule again. The handlers capture
// this, so the board must stay where it is. As the last member, rules is destroyed first, while
// the events still exist.
void Board::WireRules() {
    rules.push_back(onLocationSpotReached.SubscribeWithSkip([this](const GameData::LocationSpotInfo* spot) {
        // Strictly more is needed to win: 10 against 9 wins, 10 against 10 loses. The result is
        // settled on arrival, before the fight animation plays.
        onFightStart.Notify(playerHp.Value() > spot->unitsHP, spot);
    }));
    // The animation end carries only the result, so the spot is read from targetLocationSpot at
    // that moment; it must still be the one being fought.
    rules.push_back(onFightAnimationEnd.SubscribeWithSkip(
        [this](bool won) { onFightEnd.Notify(won, targetLocationSpot.Value()); }));
}

} // namespace FighterFixtures
