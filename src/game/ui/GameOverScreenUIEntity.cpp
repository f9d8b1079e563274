/*
 * Creates the game-over view from the content provider's entry, hands it the state and the restart
 * trigger, and destroys it on dispose. What is shown, and when, is left to the view.
 */
#include "game/ui/GameOverScreenUIEntity.h"

#include "game/ViewFactory.h"
#include "game/ui/GameOverScreenUIView.h"

namespace Game {

GameOverScreenUIEntity::GameOverScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void GameOverScreenUIEntity::CreateView() {
    GameOverScreenUIView* view = ViewFactory::CreateScreen<GameOverScreenUIView>(
        _ctx.contentProvider->UI().GameOverScreenUIView(), _ctx.uiRoot);
    // Without a view _view stays empty, and the entity lives on with nothing to show.
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(GameOverScreenUIView::Ctx{.gameState = _ctx.gameState,
                                           .onRestartCalled = _ctx.onRestartCalled,
                                           .lostAtDeadEnd = _ctx.lostAtDeadEnd});
}

void GameOverScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(_view);
}

} // namespace Game
