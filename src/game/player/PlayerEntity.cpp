/*
 * Builds one fighter for a level and then drives it as a state machine. The constructor seeds the
 * shared hit points and spot, creates the view and label that use them, and enters Waiting; after
 * that each request on nextStatePM lands in SetStatePm, which disposes the running state and
 * constructs the next. The view and the states hold no pointer to each other: they are joined by
 * the events and observable values handed out here, such as moveToLocationSpot and playFight.
 */
#include "game/player/PlayerEntity.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/ViewFactory.h"
#include "game/hpinfo/HpInfoEntity.h"
#include "game/hpinfo/HpInfoView.h"
#include "game/player/PlayerView.h"
#include "game/player/states/PlayerFightingStatePM.h"
#include "game/player/states/PlayerGameOverStatePM.h"
#include "game/player/states/PlayerTransitionStatePM.h"
#include "game/player/states/PlayerWaitingStatePM.h"

namespace Game {

using namespace PlayerStates;

PlayerEntity::PlayerEntity(const Ctx& ctx)
    : _ctx(ctx) {
    // Has to be in place before the first SetStatePm below, or a state's request for its successor
    // would not be heard here.
    AddUnsafe(
        nextStatePM.SubscribeWithSkip([this](PlayerStateKind kind, const std::optional<bool>& initialInfo) {
            SetStatePm(kind, initialInfo);
        }));
    // A default-made start state stands in when there is nothing to resume, so new and resumed
    // levels share the two seeding calls. The reference is used only inside this constructor,
    // while `fresh` is alive.
    const LevelStartState fresh;
    const LevelStartState& start = _ctx.resume ? *_ctx.resume : fresh;
    // Both values are set before CreateView, which dereferences the current spot to place the
    // fighter.
    _ctx.playerHp.SetValue(start.FighterHp(*_ctx.levelInfo));
    _ctx.currentPlayerLocationSpot.SetValue(start.FighterSpot(*_ctx.levelInfo));
    CreateBaseStatePmCtx();
    CreateView();
    CreateHpInfoEntity();
    SetStatePm(PlayerStateKind::Waiting, std::nullopt);
}

void PlayerEntity::CreateBaseStatePmCtx() {
    // The struct consists of references, so it can't be assigned later, only constructed; the
    // optional puts that off until the constructor body. SetStatePm dereferences it without a
    // check, so this runs before the first state.
    baseStatePmCtx.emplace(PlayerStatePMBase::Ctx{
        .playerState = _ctx.playerState,
        .nextStatePM = nextStatePM,
        .playerHP = _ctx.playerHp,
        .currentPlayerLocationSpot = _ctx.currentPlayerLocationSpot,
    });
}

void PlayerEntity::CreateView() {
    PlayerView* created = ViewFactory::Create<PlayerView>(
        _ctx.contentProvider->PlayerView(),
        ViewPlacement::At(_ctx.currentPlayerLocationSpot.Value()->position),
        {.noTemplate = "PlayerEntity: the content provider has no {0} template",
         .noView = "PlayerEntity: the {0} template \"{1}\" has no {0} component"});
    // Without a view the entity lives on: the label is left out too and the states still run.
    if (created == nullptr)
        return;
    view = created;
    created->SetCtx(PlayerView::Ctx{
        .playerHp = _ctx.playerHp,
        .playerPosition = _ctx.playerPosition,
        .modelScale = modelScale,
        .moveToLocationSpot = moveToLocationSpot,
        .onLocationSpotReached = _ctx.onLocationSpotReached,
        .onWin = _ctx.onWin,
        .playFight = playFight,
        .onFightAnimationEnd = _ctx.onFightAnimationEnd,
        .levelInfo = _ctx.levelInfo,
        .contentProvider = _ctx.contentProvider,
    });
    // Picks the last fight won: with three wins the index is 2. The IsFresh test has to keep an
    // empty list out, because size() - 1 on an unsigned 0 wraps to a huge number. The turn comes
    // after SetCtx, which caches the transform it reads and sets a default facing of its own.
    if (_ctx.resume != nullptr && !_ctx.resume->IsFresh()) {
        const auto& won = _ctx.resume->fightsWon;
        created->FaceAwayFrom(_ctx.resume->CameFrom(*_ctx.levelInfo, won.size() - 1)->position);
    }
}

void PlayerEntity::CreateHpInfoEntity() {
    if (!view)
        return;
    HpInfoView* label = view->GetGameObject().GetComponentInChildren<HpInfoView>();
    // A missing label is logged and the fighter plays on without it.
    if (label == nullptr) {
        Engine::Log::Error("PlayerEntity: the PlayerView template holds no HpInfoView");
        return;
    }
    AddUnsafe(std::make_shared<HpInfoEntity>(HpInfoEntity::Ctx{
        .hp = _ctx.playerHp,
        .modelScale = modelScale,
        .onWin = _ctx.onWin,
        .onFightEnd = _ctx.onFightEnd,
        .view = label,
    }));
}

void PlayerEntity::SetStatePm(PlayerStateKind statePmType, const std::optional<bool>& initialInfo) {
    // Dispose ends the old state before the new one starts listening, but does not free it:
    // currentState still holds it, which matters because the request can come from a handler of
    // that very state, still on the call stack.
    if (currentState)
        currentState->Dispose();

    // The new state's entry actions run inside its constructor, before it is stored.
    std::shared_ptr<Vessik::Framework::BaseDisposable> state;
    switch (statePmType) {
    case PlayerStateKind::Waiting:
        state = std::make_shared<PlayerWaitingStatePM>(
            *baseStatePmCtx, PlayerWaitingStatePM::Ctx{.targetLocationSpot = _ctx.targetLocationSpot});
        break;
    case PlayerStateKind::Transition:
        state = std::make_shared<PlayerTransitionStatePM>(*baseStatePmCtx,
                                                          PlayerTransitionStatePM::Ctx{
                                                              .targetLocationSpot = _ctx.targetLocationSpot,
                                                              .onFightStart = _ctx.onFightStart,
                                                              .moveToLocationSpot = moveToLocationSpot,
                                                          });
        break;
    case PlayerStateKind::Fighting:
        // A request that carries no result counts as a lost fight.
        state = std::make_shared<PlayerFightingStatePM>(*baseStatePmCtx,
                                                        PlayerFightingStatePM::Ctx{
                                                            .playFight = playFight,
                                                            .onFightEnd = _ctx.onFightEnd,
                                                            .playerIsWinner = initialInfo.value_or(false),
                                                        });
        break;
    case PlayerStateKind::GameOver:
        state = std::make_shared<PlayerGameOverStatePM>(
            *baseStatePmCtx, PlayerGameOverStatePM::Ctx{.playGameOver = playGameOver});
        break;
    }
    currentState = state;
    // Registers the state with the entity as well, so that it is disposed together with it.
    AddUnsafe(state);
}

// The view is a scene object and not one of the added disposables, so it needs its own Destroy
// after the base class has cleaned up.
void PlayerEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(view);
}

} // namespace Game
