#include "game/level/LocationSpotView.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reactive/Observable.h"

namespace Game {

void LocationSpotView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    _mainCamera = Engine::Camera::Main();
    Engine::AddTo(Engine::Observable::EveryUpdate([this] { CheckTap(); }), *this);
    Engine::AddTo(_ctx->isVisited.Subscribe([this](bool isVisited) { SetVisited(isVisited); }), *this);
}

void LocationSpotView::CheckTap() {
    if (!Engine::Input::GetPointerUp())
        return;
    const Engine::Camera* camera = _mainCamera.Get();
    if (camera == nullptr)
        return;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::PointerPosition());
    const int count = Engine::Physics::RaycastNonAlloc(ray, _hits);
    const Engine::Transform* own = &GetTransform();
    for (int i = 0; i < count; ++i) {
        if (_hits[static_cast<std::size_t>(i)].transform == own) {
            _ctx->onClick.Notify();
            return;
        }
    }
}

void LocationSpotView::SetVisited(bool isVisited) {
    if (Engine::Object::Exists(_visitedMark.Get()))
        _visitedMark->SetActive(isVisited);
}

} // namespace Game
