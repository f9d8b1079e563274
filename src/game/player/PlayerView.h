#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LocationSpotInfo.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenSequence.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>

namespace Game {

// Shows the player's fighter: runs it to a spot and reports arrival, plays the fight and reports its
// end, grows the model with the hit points, hides it after a lost fight and dances after a won level.
class PlayerView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(PlayerView)
public:
    struct Ctx {
        Engine::ObservableValue<int>& playerHp;
        Engine::ObservableValue<glm::vec3>& playerPosition;
        Engine::ObservableValue<glm::vec3>& modelScale;
        const Vessik::Reactive::IReadOnlyReactiveEvent<const GameData::LocationSpotInfo*>& moveToLocationSpot;
        Vessik::Reactive::ReactiveEvent<const GameData::LocationSpotInfo*>& onLocationSpotReached;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool>& playFight;
        Vessik::Reactive::ReactiveEvent<bool>& onFightAnimationEnd;
        const GameData::LevelInfo* levelInfo;
        const GameData::ContentProvider* contentProvider;
    };

    // Animation parameter ids, computed once from their names.
    static const int RandomAttackId;
    static const int WinFightId;
    static const int RunId;
    static const int DanceId;

    // How long the fighter waits at the fighting point before stepping onto the spot's centre, and
    // how long that step takes.
    static constexpr double WaitAfterArrival = 1.2;
    static constexpr float StepOntoSpotDuration = 0.2f;
    static constexpr double DanceDelay = 0.5;

    void SetCtx(const Ctx& ctx);
    // Turns the model as after a run from `from` to where the fighter stands.
    void FaceAwayFrom(const glm::vec3& from);

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("animator", _animator);
        v.Field("modelTransform", _modelTransform);
    }

private:
    void MoveToFight(const GameData::LocationSpotInfo* spot);
    void PlayFight(bool isWinner);
    void OnWin();
    void ChangeScale(int newHp);
    void CalculateScalePerHp();
    void LookDownAfterWin();
    void SetRun(bool run);
    const GameData::PlayerSettings& Settings() const;

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _modelTransform;
    std::optional<Ctx> _ctx;
    Engine::Transform* _transform = nullptr;
    std::shared_ptr<Engine::TweenSequence> _animSequence;
    float _scalePerHp = 0.0f;
};

} // namespace Game
