#pragma once

#include "data/ContentProvider.h"
#include "data/LocationSpotInfo.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "game/level/SpotEvent.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Game {

// Shows an enemy: faces world back, turns toward the fighter when its spot becomes the target, fights
// back, then vanishes (the player won) or dances (the player lost).
class EnemyView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(EnemyView)
public:
    struct Ctx {
        float scalePerHp; // the level's size rule, see FighterScale
        const GameData::LocationSpotInfo* locationSpotInfo;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& currentPlayerLocationSpot;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
        // Told when this enemy's spot becomes the target.
        const SpotEvent<>& targeted;
        Engine::ObservableValue<glm::vec3>& modelScale;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool>& playFight;
        const GameData::ContentProvider* contentProvider;
    };

    // Animation parameter ids, computed once from their names.
    static const int RandomAttackId;
    static const int WinFightId;
    static const int DanceId;

    void SetCtx(const Ctx& ctx);
    // As the group is left after losing to a fighter that came from `fighterFrom`: facing it, gone.
    void ShowBeaten(const glm::vec3& fighterFrom);

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("animator", _animator);
        v.Field("modelTransform", _modelTransform);
    }

private:
    void LookDownAtStart();
    void LookDownAfterWin();
    void LookAtFight(const GameData::LocationSpotInfo* targetSpot);
    void PlayFight(bool isWinner);
    void OnEndFight(bool isWinner);
    void ChangeScale(int newHp);
    const GameData::PlayerSettings& Settings() const;

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _modelTransform;
    std::optional<Ctx> _ctx;
    Engine::Transform* _transform = nullptr;
};

} // namespace Game
