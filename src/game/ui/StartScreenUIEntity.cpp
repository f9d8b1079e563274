/*
 * Builds the start screen under the UI root, connects it to the phase and the start trigger, and
 * destroys it on disposal.
 */
#include "game/ui/StartScreenUIEntity.h"

#include "game/ViewFactory.h"
#include "game/ui/StartScreenUIView.h"

namespace Game {

StartScreenUIEntity::StartScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateStartScreenUIVew();
}

void StartScreenUIEntity::CreateStartScreenUIVew() {
    StartScreenUIView* view = ViewFactory::CreateScreen<StartScreenUIView>(
        _ctx.contentProvider->UI().StartScreenUIView(), _ctx.uiRoot);
    // Without a view there is nothing to wire, and _view stays empty.
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(StartScreenUIView::Ctx{.gameState = _ctx.gameState, .onStartCalled = _ctx.onStartCalled});
}

void StartScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(_view);
}

} // namespace Game
