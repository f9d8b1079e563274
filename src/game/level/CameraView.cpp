#include "game/level/CameraView.h"

#include "engine/core/Runtime.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/level/BoardFraming.h"

#include <algorithm>

namespace Game {

namespace {

bool Contains(const Engine::ScreenRect& outer, const Engine::ScreenRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

} // namespace

void CameraView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    Engine::AddTo(_ctx->onWin.Subscribe([this] { OnWin(); }), *this);
    Engine::AddTo(
        _ctx->onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot spot) { OnFightEnd(isWinner, spot); }),
        *this);
}

void CameraView::FrameBoard(const GameData::LevelInfo& level) {
    std::vector<glm::vec3> points;
    BoardFraming::BoardPoints(level, points);
    _boardMiddle = BoardFraming::Middle(points);
    BoardFraming::Outline(points, _boardOutline);
    _framed.reset();
    Reframe();
    Engine::AddTo(Engine::Observable::EveryUpdate([this] { Reframe(); }), *this);
}

void CameraView::Reframe() {
    Engine::Camera* camera = _camera.Get();
    if (_aiming || camera == nullptr || _boardOutline.empty())
        return;
    const Engine::Runtime& runtime = Engine::Runtime::Current();
    const Framed now{runtime.ScreenSize(), runtime.ui.FreeArea(glm::vec2(runtime.ScreenSize()))};
    // A band that goes away (the hint once the player has tapped) leaves the board where it is: the
    // board moves only when the screen changes or a band comes over it.
    if (_framed && _framed->screen == now.screen && Contains(now.area, _framed->area))
        return;
    _framed = now;
    Engine::Transform& cameraTransform = camera->GetTransform();
    const glm::quat rotation = cameraTransform.Rotation();
    const glm::vec3 position = BoardFraming::Fit(_boardOutline, _boardMiddle, rotation, camera->fieldOfView,
                                                 glm::vec2(now.screen), now.area);
    const glm::vec3 ground = BoardFraming::GroundPoint(position, rotation);
    GetTransform().SetPosition(ground);
    cameraTransform.SetPosition(position);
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
    _aiming = true;
    Engine::Transform& cameraTransform = camera->GetTransform();
    // The rig's root lies where the camera looks, so the shot is planned in the rig's space: the rig
    // moves onto the spot and the camera closes in along its line of sight. A board framed close up
    // closes in by the same share of the distance the authored one does, never through the ground.
    const glm::vec3 local = cameraTransform.LocalPosition();
    const glm::vec3 forward = cameraTransform.Forward();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float share = std::min(1.0f, AimMaxShare * glm::length(local) / AimForward);
    // One rise of the flash curve: it ends exactly on its target.
    Engine::Tweens::MoveTo(GetTransform(), _lastFightSpot->position, AimDuration, Engine::Ease::OutFlash)
        ->SetEase(Engine::Ease::OutFlash, AimFlashes);
    Engine::Tweens::LocalMoveTo(cameraTransform, local + share * (AimForward * forward + AimUp * up),
                                AimDuration, Engine::Ease::OutFlash)
        ->SetEase(Engine::Ease::OutFlash, AimFlashes);
}

} // namespace Game
