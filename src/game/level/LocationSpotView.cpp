#include "game/level/LocationSpotView.h"

#include "engine/graphics/LabelPicker.h"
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
    // Every spot asks the same, so the ray is cast once and its hits shared. A release on a figure's
    // hit points counts where the figure stands.
    const glm::vec2 point = Engine::LabelPicker::TapPoint(*camera, Engine::Input::PointerPosition());
    const auto hits = Engine::Physics::ScreenRaycastShared(*camera, point, HitBufferSize);
    const Engine::Transform* own = &GetTransform();
    for (const Engine::RaycastHit& hit : hits) {
        if (hit.transform == own) {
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
