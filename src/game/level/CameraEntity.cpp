#include "game/level/CameraEntity.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Game {

CameraEntity::CameraEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void CameraEntity::CreateView() {
    const Engine::GameObject* rigTemplate = _ctx.contentProvider->CameraView();
    if (rigTemplate == nullptr) {
        Engine::Log::Error("CameraEntity: the content provider has no CameraView template");
        return;
    }
    Engine::GameObject* copy = Engine::Runtime::Current().scene.Instantiate(*rigTemplate);
    _view = copy->GetComponent<CameraView>();
    if (!_view) {
        Engine::Log::Error("CameraEntity: the CameraView template carries no CameraView");
        Engine::Object::Destroy(copy);
        return;
    }
    _view->SetCtx(CameraView::Ctx{.onWin = _ctx.onWin, .onFightEnd = _ctx.onFightEnd});
}

void CameraEntity::OnDispose() {
    if (Engine::Object::Exists(_view.Get()))
        Engine::Object::Destroy(&_view->GetGameObject());
}

} // namespace Game
