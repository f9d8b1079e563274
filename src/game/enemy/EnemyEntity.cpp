/*
 * Assembles one enemy group from its rules, its view and its label, joined by the hit points,
 * model scale and fight event held here. This class writes none of these values itself; it passes
 * them to the parts. The parts are therefore built in a fixed order: rules, view, then label.
 */
#include "game/enemy/EnemyEntity.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/ViewFactory.h"
#include "game/enemy/EnemyPM.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoEntity.h"
#include "game/hpinfo/HpInfoView.h"

#include <memory>

namespace Game {

EnemyEntity::EnemyEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreatePm();
    CreateView();
    // A group's hit points and size never change once its view is made: its label hears them once
    // and keeps no subscription.
    hp.Settle();
    modelScale.Settle();
    CreateHpInfoEntity();
    // Comes last because it needs the finished view. A group not beaten earlier has no such spot
    // and stands as usual.
    if (_ctx.beatenFrom != nullptr && view)
        view->ShowBeaten(_ctx.beatenFrom->position);
}

void EnemyEntity::CreatePm() {
    AddUnsafe(std::make_shared<EnemyPM>(EnemyPM::Ctx{
        .fightStarts = _ctx.fightStarts,
        .playFight = playFight,
        .hp = hp,
        .locationSpotInfo = _ctx.locationSpotInfo,
    }));
}

void EnemyEntity::CreateView() {
    EnemyView* created = ViewFactory::Create<EnemyView>(
        _ctx.contentProvider->EnemyView(), ViewPlacement::At(_ctx.locationSpotInfo->position),
        {.noTemplate = "EnemyEntity: the content provider has no {0} template",
         .noView = "EnemyEntity: the {0} template \"{1}\" has no {0} component"});
    // The factory has already logged the fault. The reference stays null, and the label and beaten
    // steps are skipped while the rules still exist.
    if (created == nullptr)
        return;
    view = created;
    created->SetCtx(EnemyView::Ctx{
        .scalePerHp = _ctx.scalePerHp,
        .locationSpotInfo = _ctx.locationSpotInfo,
        .currentPlayerLocationSpot = _ctx.currentPlayerLocationSpot,
        .targetLocationSpot = _ctx.targetLocationSpot,
        .targeted = _ctx.targeted,
        .modelScale = modelScale,
        .playFight = playFight,
        .contentProvider = _ctx.contentProvider,
    });
}

void EnemyEntity::CreateHpInfoEntity() {
    if (!view)
        return;
    // The label is part of the enemy template, so it is searched for below the view's object. If
    // it is absent, the group goes on without one.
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
    // The view's object goes last, since the label entity was given a component found under it.
    ViewFactory::Destroy(view);
}

} // namespace Game
