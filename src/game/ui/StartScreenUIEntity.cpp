#include "game/ui/StartScreenUIEntity.h"

#include "game/ui/ScreenViewFactory.h"
#include "game/ui/StartScreenUIView.h"

namespace Game {

StartScreenUIEntity::StartScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateStartScreenUIVew();
}

void StartScreenUIEntity::CreateStartScreenUIVew() {
    StartScreenUIView* view = ScreenViewFactory::Create<StartScreenUIView>(
        _ctx.contentProvider->UI().StartScreenUIView(), _ctx.uiRoot);
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(StartScreenUIView::Ctx{.gameState = _ctx.gameState, .onStartCalled = _ctx.onStartCalled});
}

void StartScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ScreenViewFactory::Destroy(_view);
}

} // namespace Game
