#include "game/enemy/EnemyEntity.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/enemy/EnemyPM.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoEntity.h"
#include "game/hpinfo/HpInfoView.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace Game {

EnemyEntity::EnemyEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreatePm();
    CreateView();
    CreateHpInfoEntity();
}

void EnemyEntity::CreatePm() {
    AddUnsafe(std::make_shared<EnemyPM>(EnemyPM::Ctx{
        .onFightStart = _ctx.onFightStart,
        .playFight = playFight,
        .hp = hp,
        .locationSpotInfo = _ctx.locationSpotInfo,
    }));
}

void EnemyEntity::CreateView() {
    const Engine::GameObject* original = _ctx.contentProvider->EnemyView();
    if (original == nullptr) {
        Engine::Log::Error("EnemyEntity: the content provider has no EnemyView template");
        return;
    }
    Engine::GameObject* copy = Engine::Runtime::Current().scene.Instantiate(
        *original, _ctx.locationSpotInfo->position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EnemyView* created = copy->GetComponent<EnemyView>();
    if (created == nullptr) {
        Engine::Log::ErrorFormat("EnemyEntity: the EnemyView template \"{0}\" has no EnemyView component",
                                 original->Name());
        Engine::Object::Destroy(copy);
        return;
    }
    view = created;
    created->SetCtx(EnemyView::Ctx{
        .levelInfo = _ctx.levelInfo,
        .locationSpotInfo = _ctx.locationSpotInfo,
        .currentPlayerLocationSpot = _ctx.currentPlayerLocationSpot,
        .targetLocationSpot = _ctx.targetLocationSpot,
        .modelScale = modelScale,
        .playFight = playFight,
        .contentProvider = _ctx.contentProvider,
    });
}

void EnemyEntity::CreateHpInfoEntity() {
    if (!view)
        return;
    HpInfoView* label = view->GetGameObject().GetComponentInChildren<HpInfoView>();
    if (label == nullptr) {
        Engine::Log::Error("EnemyEntity: the EnemyView template holds no HpInfoView");
        return;
    }
    AddUnsafe(std::make_shared<HpInfoEntity>(HpInfoEntity::Ctx{
        .hp = hp,
        .modelScale = modelScale,
        .onWin = _ctx.onWin,
        .onFightEnd = _ctx.onFightEnd,
        .view = label,
    }));
}

void EnemyEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (Engine::Object::Exists(view.Get()))
        Engine::Object::Destroy(&view->GetGameObject());
}

} // namespace Game
