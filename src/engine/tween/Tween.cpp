#include "engine/tween/Tween.h"

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// Frame times add up in binary fractions; a 1.2 s step must end on frame 72 at 60 fps.
constexpr double kEndTolerance = 1e-5;
} // namespace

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

bool Tween::LinkAlive() const {
    return !linked_ || link_.IsAlive();
}

void Tween::Complete() {
    complete_ = true;
    if (onComplete_) {
        auto action = std::move(onComplete_);
        onComplete_ = nullptr;
        action();
    }
}

bool Tween::Advance(double seconds, double& leftover) {
    leftover = 0.0;
    if (killed_ || complete_)
        return true;
    if (!LinkAlive()) {
        killed_ = true;
        return true;
    }
    if (!begun_) {
        begun_ = true;
        OnBegin();
    }
    elapsed_ += seconds;
    if (elapsed_ + kEndTolerance >= duration_) {
        leftover = elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
        elapsed_ = duration_;
        OnApply(Easing::Evaluate(ease_, static_cast<float>(duration_), static_cast<float>(duration_),
                                 amplitude_, period_));
        Complete();
        return true;
    }
    OnApply(Easing::Evaluate(ease_, static_cast<float>(elapsed_), static_cast<float>(duration_), amplitude_,
                             period_));
    return false;
}

} // namespace Engine
