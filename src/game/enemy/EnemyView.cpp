/*
 * Drives an enemy's model with tweens, animator triggers and one timer. SetCtx must run before the
 * other methods, since they read the context or the cached transform, both unset until then. After
 * that, a targeting event leads to LookAtFight, and a playFight event to PlayFight, whose timer
 * ends in OnEndFight. Results here are the enemy's own: true means that the enemy won.
 */
#include "game/enemy/EnemyView.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/player/FighterMotion.h"
#include "game/player/FighterScale.h"

namespace Game {

namespace {
constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 WorldBack{0.0f, 0.0f, -1.0f};
} // namespace

const int EnemyView::RandomAttackId = Engine::Animator::StringToHash("RandomAttack");
const int EnemyView::WinFightId = Engine::Animator::StringToHash("WinFight");
const int EnemyView::DanceId = Engine::Animator::StringToHash("Dance");

void EnemyView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    _transform = &GetTransform();
    // A missing reference is only logged and setup goes on, so the code that turns or scales the
    // model checks for it again.
    if (!_modelTransform)
        Engine::Log::ErrorFormat("EnemyView on \"{0}\": \"modelTransform\" is not set",
                                 GetGameObject().Name());
    if (!_animator)
        Engine::Log::ErrorFormat("EnemyView on \"{0}\": \"animator\" is not set", GetGameObject().Name());
    FighterMotion::TimeStrikes(_animator.Get(), Settings());

    LookAtFight(_ctx->targetLocationSpot.Value());
    Engine::AddTo(_ctx->targeted.Subscribe(_ctx->locationSpotInfo,
                                           [this] { LookAtFight(_ctx->targetLocationSpot.Value()); }),
                  *this);
    Engine::AddTo(_ctx->playFight.SubscribeWithSkip([this](bool isWinner) { PlayFight(isWinner); }), *this);
    ChangeScale(_ctx->locationSpotInfo->unitsHP);
    LookDownAtStart();
}

const GameData::PlayerSettings& EnemyView::Settings() const {
    return _ctx->contentProvider->Settings().PlayerSettings();
}

// Set once, without animation: an enemy's hit points never change.
void EnemyView::ChangeScale(int newHp) {
    const glm::vec3 scale = FighterScale::UniformScale(Settings(), _ctx->scalePerHp, newHp);
    // Published even without a model, so that readers of modelScale still get the size.
    _ctx->modelScale.SetValue(scale);
    if (_modelTransform)
        _modelTransform->GetTransform().SetLocalScale(scale);
}

void EnemyView::LookDownAtStart() {
    if (_modelTransform)
        _modelTransform->GetTransform().SetRotation(Engine::Transform::LookRotation(WorldBack, WorldUp));
}

// Ends in the same rotation as LookDownAtStart, but turns there over RotationDuration instead of
// at once.
void EnemyView::LookDownAfterWin() {
    if (_modelTransform)
        Engine::Tweens::RotateTo(_modelTransform->GetTransform(),
                                 Engine::Transform::LookRotation(WorldBack, WorldUp),
                                 Settings().RotationDuration(), Engine::Ease::Linear);
}

// Faces the spot the fighter is leaving: its current spot changes only when the fight starts.
void EnemyView::LookAtFight(const GameData::LocationSpotInfo* targetSpot) {
    if (targetSpot == nullptr)
        return;
    // Only the enemy on the target spot turns. Spots are matched by id, not by address.
    const GameData::LocationSpotInfo* target = _ctx->targetLocationSpot.Value();
    if (target == nullptr || target->id != _ctx->locationSpotInfo->id)
        return;
    const GameData::LocationSpotInfo* playerSpot = _ctx->currentPlayerLocationSpot.Value();
    if (playerSpot == nullptr || !_modelTransform)
        return;
    // Points from the enemy to the player's spot: with the enemy at (3, 0, 0) and the player at
    // (0, 0, 0) it is (-3, 0, 0), so the model turns to face negative x.
    const glm::vec3 direction = playerSpot->position - _transform->Position();
    Engine::Tweens::RotateTo(_modelTransform->GetTransform(),
                             Engine::Transform::LookRotation(direction, WorldUp),
                             Settings().RotationDuration(), Engine::Ease::Linear);
}

void EnemyView::ShowBeaten(const glm::vec3& fighterFrom) {
    // Set at once rather than tweened, because the object is switched off in this same call.
    if (_modelTransform)
        _modelTransform->GetTransform().SetRotation(
            Engine::Transform::LookRotation(fighterFrom - _transform->Position(), WorldUp));
    GetGameObject().SetActive(false);
}

void EnemyView::PlayFight(bool isWinner) {
    const GameData::PlayerSettings& settings = Settings();
    if (_animator) {
        // The attack number is set before the trigger, so that the transition it fires already
        // sees the new value.
        _animator->SetInteger(RandomAttackId, Engine::Random::Range(0, settings.AttackTypes()));
        _animator->SetTrigger(WinFightId);
    }
    // Started even without an animator, so the fight still reaches its outcome. The result is
    // captured by value and stays fixed until the timer fires.
    Engine::AddTo(
        Engine::Observable::Timer(settings.AttackDuration(), [this, isWinner] { OnEndFight(isWinner); }),
        *this);
}

void EnemyView::OnEndFight(bool isWinner) {
    // A beaten enemy is hidden, and the early return keeps the dance and the turn from starting.
    if (!isWinner) {
        GetGameObject().SetActive(false);
        return;
    }
    if (_animator)
        _animator->SetTrigger(DanceId);
    LookDownAfterWin();
}

} // namespace Game
