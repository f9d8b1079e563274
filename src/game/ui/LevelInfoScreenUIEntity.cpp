/*
 * Builds the level caption under the UI root, hands it the level index and the phase, and destroys
 * it on disposal.
 */
#include "game/ui/LevelInfoScreenUIEntity.h"

#include "game/ViewFactory.h"
#include "game/ui/LevelInfoScreenUIView.h"

namespace Game {

LevelInfoScreenUIEntity::LevelInfoScreenUIEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void LevelInfoScreenUIEntity::CreateView() {
    LevelInfoScreenUIView* view = ViewFactory::CreateScreen<LevelInfoScreenUIView>(
        _ctx.contentProvider->UI().LevelInfoScreenUIView(), _ctx.uiRoot);
    // No view means no caption; _view stays empty and SetCtx is skipped.
    if (view == nullptr)
        return;
    _view = view;
    view->SetCtx(LevelInfoScreenUIView::Ctx{.gameState = _ctx.gameState, .levelIndex = _ctx.levelIndex});
}

void LevelInfoScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(_view);
}

} // namespace Game
