#include "game/ui/LevelInfoScreenUIEntity.h"

#include "game/ui/LevelInfoScreenUIView.h"
#include "game/ui/ScreenViewFactory.h"

namespace Game {

LevelInfoScreenUIEntity::LevelInfoScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void LevelInfoScreenUIEntity::CreateView() {
    LevelInfoScreenUIView* view = ScreenViewFactory::Create<LevelInfoScreenUIView>(
        _ctx.contentProvider->UI().LevelInfoScreenUIView(), _ctx.uiRoot);
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(LevelInfoScreenUIView::Ctx{.gameState = _ctx.gameState, .levelIndex = _ctx.levelIndex});
}

void LevelInfoScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ScreenViewFactory::Destroy(_view);
}

} // namespace Game
