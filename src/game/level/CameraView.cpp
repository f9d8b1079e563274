#include "game/level/CameraView.h"

#include "engine/core/Runtime.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/level/BoardFraming.h"
#include "game/settings/PlayerOptions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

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
    const Engine::Runtime& runtime = GetRuntime();
    const Framed now{runtime.ScreenSize(), runtime.ui.FreeArea(glm::vec2(runtime.ScreenSize()))};
    // A band that goes away (the hint once the player has tapped) leaves the board where it is: the
    // board moves only when the screen changes or a band comes over it.
    if (_framed && _framed->screen == now.screen && Contains(now.area, _framed->area)) {
        Glide(*camera);
        return;
    }
    const bool sameScreen = _framed && _framed->screen == now.screen;
    _framed = now;
    Engine::Transform& cameraTransform = camera->GetTransform();
    _glideTo = BoardFraming::Fit(_boardOutline, _boardMiddle, cameraTransform.Rotation(), camera->fieldOfView,
                                 glm::vec2(now.screen), now.area);
    // A new screen is framed at once; a band that comes over the board (a banner arriving) moves it
    // there a few pixels a frame, so the eye can follow.
    _glideFrames = 1;
    if (sameScreen)
        _glideFrames = std::max(1, static_cast<int>(std::ceil(ScreenShift(*camera, _glideTo) / GlidePixels)));
    Glide(*camera);
}

float CameraView::ScreenShift(Engine::Camera& camera, const glm::vec3& to) const {
    Engine::Transform& transform = camera.GetTransform();
    const glm::vec3 from = transform.Position();
    float shift = 0.0f;
    for (const glm::vec3& point : _boardOutline) {
        transform.SetPosition(from);
        const glm::vec2 before(camera.WorldToScreenPoint(point));
        transform.SetPosition(to);
        shift = std::max(shift, glm::distance(before, glm::vec2(camera.WorldToScreenPoint(point))));
    }
    transform.SetPosition(from);
    return shift;
}

void CameraView::Glide(Engine::Camera& camera) {
    if (_glideFrames <= 0)
        return;
    Engine::Transform& cameraTransform = camera.GetTransform();
    const glm::vec3 position = cameraTransform.Position() +
                               (_glideTo - cameraTransform.Position()) / static_cast<float>(_glideFrames);
    --_glideFrames;
    GetTransform().SetPosition(BoardFraming::GroundPoint(position, cameraTransform.Rotation()));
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
    const glm::vec3 closeIn = local + share * (AimForward * forward + AimUp * up);
    // Reduced motion: a short, even move with no swing.
    if (PlayerOptions::ReducedMotion()) {
        Engine::Tweens::MoveTo(GetTransform(), _lastFightSpot->position, ReducedAimDuration,
                               Engine::Ease::Linear);
        Engine::Tweens::LocalMoveTo(cameraTransform, closeIn, ReducedAimDuration, Engine::Ease::Linear);
        return;
    }
    // One rise of the flash curve: it ends exactly on its target.
    Engine::Tweens::MoveTo(GetTransform(), _lastFightSpot->position, AimDuration, Engine::Ease::OutFlash)
        ->SetEase(Engine::Ease::OutFlash, AimFlashes);
    Engine::Tweens::LocalMoveTo(cameraTransform, closeIn, AimDuration, Engine::Ease::OutFlash)
        ->SetEase(Engine::Ease::OutFlash, AimFlashes);
}

} // namespace Game
