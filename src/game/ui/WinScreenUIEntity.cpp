/*
 * Builds the win screen under the UI root, connects it to the phase and the continue trigger, and
 * destroys it on disposal.
 */
#include "game/ui/WinScreenUIEntity.h"

#include "game/ViewFactory.h"
#include "game/ui/WinScreenUIView.h"

namespace Game {

WinScreenUIEntity::WinScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void WinScreenUIEntity::CreateView() {
    WinScreenUIView* view =
        ViewFactory::CreateScreen<WinScreenUIView>(_ctx.contentProvider->UI().WinScreenUIView(), _ctx.uiRoot);
    // On failure _view stays empty and no button is wired.
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(
        WinScreenUIView::Ctx{.gameState = _ctx.gameState, .onContinueCalled = _ctx.onContinueCalled});
}

void WinScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(_view);
}

} // namespace Game
