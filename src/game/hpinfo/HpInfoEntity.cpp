/*
 * Places a label above a fighter according to the model's scale, and passes the view the hit
 * points and fight events it listens to. Once the start position is set, each scale change slides
 * the label to its new height.
 */
#include "game/hpinfo/HpInfoEntity.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/hpinfo/HpInfoView.h"

namespace Game {

namespace {
constexpr float LabelMoveDuration = 0.5f;
}

HpInfoEntity::HpInfoEntity(const Ctx& ctx)
    : _ctx(ctx)
    , _viewRef(ctx.view) {
    AddUnsafe(_ctx.modelScale.Subscribe([this](const glm::vec3& scale) { OnPlayerChangeScale(scale); }));
    InitView();
    SetPositionAtStart(_ctx.modelScale.Value());
}

glm::vec3 HpInfoEntity::LabelHeight(const glm::vec3& scale) {
    // A scale of 1 puts the label at height 3, and 1.5 puts it at 4.
    return glm::vec3(0.0f, 1.0f, 0.0f) * (2.0f * scale.y + 1.0f);
}

void HpInfoEntity::InitView() {
    if (!_viewRef)
        return;
    _viewRef->SetCtx(HpInfoView::Ctx{.hp = _ctx.hp, .onWin = _ctx.onWin, .onFightEnd = _ctx.onFightEnd});
}

void HpInfoEntity::SetPositionAtStart(const glm::vec3& currentScale) {
    if (_viewRef)
        _viewRef->GetTransform().SetLocalPosition(LabelHeight(currentScale));
}

void HpInfoEntity::OnPlayerChangeScale(const glm::vec3& currentScale) {
    // The delivery made at subscription: the start position is set without animation.
    if (!_skipFirstHpChange) {
        // True means the first delivery has passed, so later changes reach the tween.
        _skipFirstHpChange = true;
        return;
    }
    if (_viewRef)
        Engine::Tweens::LocalMoveTo(_viewRef->GetTransform(), LabelHeight(currentScale), LabelMoveDuration,
                                    Engine::Ease::Linear);
}

} // namespace Game
