/*
 * Turns the fighter's events into movement, animation and size. SetCtx must come first, since the
 * other methods use _ctx and _transform without a check. A run is one tween sequence: turn, move
 * to the fighting point, report arrival, pause, step onto the spot. The fight is separate, started
 * by playFight and ended by a timer. The component's own transform carries the position, while the
 * model object takes rotation and scale.
 */
#include "game/player/PlayerView.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/player/FighterMotion.h"
#include "game/player/FighterScale.h"

#include <glm/geometric.hpp>

namespace Game {

namespace {
constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 WorldBack{0.0f, 0.0f, -1.0f};
} // namespace

const int PlayerView::RandomAttackId = Engine::Animator::StringToHash("RandomAttack");
const int PlayerView::WinFightId = Engine::Animator::StringToHash("WinFight");
const int PlayerView::RunId = Engine::Animator::StringToHash("Run");
const int PlayerView::DanceId = Engine::Animator::StringToHash("Dance");

void PlayerView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    _transform = &GetTransform();
    _animSequence = Engine::Tweens::Sequence();
    // Missing references are only logged; the methods below test them again and leave out the part
    // they can't show.
    if (!_modelTransform)
        Engine::Log::ErrorFormat("PlayerView on \"{0}\": \"modelTransform\" is not set",
                                 GetGameObject().Name());
    if (!_animator)
        Engine::Log::ErrorFormat("PlayerView on \"{0}\": \"animator\" is not set", GetGameObject().Name());
    FighterMotion::TimeStrikes(_animator.Get(), Settings());

    // The subscriptions are tied to this component through AddTo, because their handlers capture
    // `this`.
    Engine::AddTo(_ctx->moveToLocationSpot.SubscribeWithSkip(
                      [this](const GameData::LocationSpotInfo* spot) { MoveToFight(spot); }),
                  *this);
    Engine::AddTo(_ctx->onWin.Subscribe([this] { OnWin(); }), *this);
    Engine::AddTo(_ctx->playFight.SubscribeWithSkip([this](bool isWinner) { PlayFight(isWinner); }), *this);
    // Comes before the hit-point subscription: ChangeScale uses this factor, and while it is still
    // 0 the hit points would have no effect on the size.
    CalculateScalePerHp();
    Engine::AddTo(_ctx->playerHp.Subscribe([this](int hp) { ChangeScale(hp); }), *this);
    // Default facing, towards the world origin; a later FaceAwayFrom replaces it.
    if (_modelTransform)
        _modelTransform->GetTransform().LookAt(glm::vec3(0.0f), WorldUp);
}

// Looks along the line from the old place to the present one: standing at (3, 0, 0) after coming
// from the origin, the model faces +X.
void PlayerView::FaceAwayFrom(const glm::vec3& from) {
    if (_modelTransform)
        _modelTransform->GetTransform().SetRotation(
            Engine::Transform::LookRotation(_transform->Position() - from, WorldUp));
}

const GameData::PlayerSettings& PlayerView::Settings() const {
    return _ctx->contentProvider->Settings().PlayerSettings();
}

// Worked out once per SetCtx. With MinScale 1, MaxScale 2 and a counted total of 100 the factor is
// 0.01, so 50 hit points give a scale of 1.5.
void PlayerView::CalculateScalePerHp() {
    _scalePerHp = FighterScale::ScalePerHp(*_ctx->levelInfo, Settings());
}

void PlayerView::ChangeScale(int newHp) {
    const glm::vec3 scale = FighterScale::UniformScale(Settings(), _scalePerHp, newHp);
    // Listeners get the final scale at once, while the model takes ScalingDuration to reach it.
    _ctx->modelScale.SetValue(scale);
    // A new scale animation does not stop an earlier one.
    if (_modelTransform)
        Engine::Tweens::ScaleTo(_modelTransform->GetTransform(), scale, Settings().ScalingDuration(),
                                Engine::Ease::Linear);
}

void PlayerView::SetRun(bool run) {
    if (_animator)
        _animator->SetBool(RunId, run);
}

void PlayerView::MoveToFight(const GameData::LocationSpotInfo* spot) {
    if (spot == nullptr)
        return;
    // A new order replaces a run still under way, so that two sequences don't pull the same
    // transform in different directions.
    if (_animSequence && _animSequence->IsPlaying())
        _animSequence->Kill();

    const GameData::PlayerSettings& settings = Settings();
    const glm::vec3 target = spot->position;
    const glm::vec3 toSpot = target - _transform->Position();
    const float distance = glm::length(toSpot);
    // From (0, 0, 0) to a spot at (10, 0, 0) with a FightDistance of 2, the direction is (1, 0, 0)
    // and the fighting point (8, 0, 0). When the fighter is already on the spot, the zero vector
    // avoids a division by zero and the fighting point is the spot itself.
    const glm::vec3 direction = distance > 1e-6f ? toSpot / distance : glm::vec3(0.0f);
    const glm::vec3 fightingPoint = target - settings.FightDistance() * direction;
    const glm::quat facing = Engine::Transform::LookRotation(toSpot, WorldUp);

    _animSequence = Engine::Tweens::Sequence();
    // With no model to turn, an equal pause keeps the timing of the later steps unchanged.
    if (_modelTransform)
        _animSequence->Append(Engine::Tweens::RotateTo(_modelTransform->GetTransform(), facing,
                                                       settings.RotationDuration(), Engine::Ease::Linear));
    else
        _animSequence->AppendInterval(settings.RotationDuration());
    _animSequence->AppendCallback([this] { SetRun(true); });
    _animSequence->Append(Engine::Tweens::MoveTo(*_transform, fightingPoint, settings.TransitionDuration(),
                                                 Engine::Ease::Linear));
    _animSequence->AppendCallback([this] { SetRun(false); });
    // Published before the arrival is reported, so that whoever reacts to onLocationSpotReached
    // reads the new position.
    _animSequence->AppendCallback([this] { _ctx->playerPosition.SetValue(_transform->Position()); });
    _animSequence->AppendCallback([this, spot] { _ctx->onLocationSpotReached.Notify(spot); });
    // The step onto the spot follows a fixed pause; it does not wait for the fight's result.
    _animSequence->AppendInterval(WaitAfterArrival);
    _animSequence->AppendCallback([this] { SetRun(true); });
    // Covers the FightDistance left out above. playerPosition is not set again, so it keeps the
    // fighting point.
    _animSequence->Append(
        Engine::Tweens::MoveTo(*_transform, target, StepOntoSpotDuration, Engine::Ease::Linear));
    _animSequence->AppendCallback([this] { SetRun(false); });
}

void PlayerView::PlayFight(bool isWinner) {
    const GameData::PlayerSettings& settings = Settings();
    if (_animator) {
        // The attack variant is chosen before the trigger is set, so it is there when the animator
        // reacts.
        _animator->SetInteger(RandomAttackId, Engine::Random::Range(0, settings.AttackTypes()));
        _animator->SetTrigger(WinFightId);
    }
    // The end of the fight is timed by AttackDuration from the settings, not by the animation, so
    // it is reported even without an animator.
    Engine::AddTo(Engine::Observable::Timer(settings.AttackDuration(),
                                            [this, isWinner] {
                                                _ctx->onFightAnimationEnd.Notify(isWinner);
                                                // The loser vanishes only once the fight has been reported.
                                                GetGameObject().SetActive(isWinner);
                                            }),
                  *this);
}

void PlayerView::OnWin() {
    // The dance and the turn start together once DanceDelay has passed.
    Engine::AddTo(Engine::Observable::Timer(DanceDelay,
                                            [this] {
                                                if (_animator)
                                                    _animator->SetTrigger(DanceId);
                                                LookDownAfterWin();
                                            }),
                  *this);
}

// Turns the model to face -Z whatever way it faced before. This tween is not part of
// _animSequence, so killing that sequence does not stop it.
void PlayerView::LookDownAfterWin() {
    if (_modelTransform)
        Engine::Tweens::RotateTo(_modelTransform->GetTransform(),
                                 Engine::Transform::LookRotation(WorldBack, WorldUp),
                                 Settings().RotationDuration(), Engine::Ease::Linear);
}

} // namespace Game
