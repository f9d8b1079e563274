#include "game/level/CameraView.h"

#include "engine/reactive/Observable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Game {

void CameraView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    Engine::AddTo(_ctx->onWin.Subscribe([this] { OnWin(); }), *this);
    Engine::AddTo(
        _ctx->onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot spot) { OnFightEnd(isWinner, spot); }),
        *this);
}

void CameraView::OnWin() {
    ScheduleCameraAiming();
}

void CameraView::OnFightEnd(bool isWinner, Spot spot) {
    _lastFightSpot = spot;
    if (!isWinner)
        ScheduleCameraAiming();
}

void CameraView::ScheduleCameraAiming() {
    Engine::AddTo(Engine::Observable::Timer(AimDelay, [this] { StartCameraAiming(); }), *this);
}

void CameraView::StartCameraAiming() {
    Engine::Camera* camera = _camera.Get();
    // A win announced without any fight on this board has nothing to aim at.
    if (camera == nullptr || _lastFightSpot == nullptr)
        return;
    Engine::Transform& cameraTransform = camera->GetTransform();
    const glm::vec3 position = cameraTransform.Position();
    const glm::vec3 forward = cameraTransform.Forward();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    Engine::Tweens::MoveTo(GetTransform(), _lastFightSpot->position, AimDuration, Engine::Ease::OutFlash);
    Engine::Tweens::LocalMoveTo(cameraTransform, position + AimForward * forward + AimUp * up, AimDuration,
                                Engine::Ease::OutFlash);
}

} // namespace Game
