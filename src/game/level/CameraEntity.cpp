/*
 * Creates the camera view at construction and connects it to the win and fight-end events. If
 * creation fails, _view stays empty and View() returns null, which callers must allow for.
 */
#include "game/level/CameraEntity.h"

#include "game/ViewFactory.h"

namespace Game {

CameraEntity::CameraEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void CameraEntity::CreateView() {
    _view = ViewFactory::Create<CameraView>(
        _ctx.contentProvider->CameraView(), {},
        {.noTemplate = "CameraEntity: the content provider has no {0} template",
         .noView = "CameraEntity: the {0} template carries no {0}"});
    if (!_view)
        return;
    _view->SetCtx(CameraView::Ctx{.onWin = _ctx.onWin, .onFightEnd = _ctx.onFightEnd});
}

void CameraEntity::OnDispose() {
    ViewFactory::Destroy(_view);
}

} // namespace Game
