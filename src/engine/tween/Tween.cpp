/*
 * Holds the settings, kill and completion steps that tweens share; the setters return the tween so
 * calls can be chained.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweenLane.h"

namespace Engine {

void Tween::Kill() {
    killed_ = true;
    if (lane_)
        lane_->Kill(laneIndex_);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    ease_ = ease;
    amplitude_ = amplitude;
    period_ = period;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return *this;
}

Tween& Tween::SetLink(GameObject& object) {
    link_ = Ref<GameObject>(&object);
    linked_ = true;
    return *this;
}

void Tween::Complete() {
    complete_ = true;
    if (onComplete_) {
        // Moved to a local first, so the callback stays alive while it runs, even if it sets a new
        // one through OnComplete.
        auto action = std::move(onComplete_);
        onComplete_ = nullptr;
        action();
    }
}

bool Tween::Advance(double seconds, double& leftover) {
    return AdvanceLeaf(*this, seconds, leftover);
}

} // namespace Engine
