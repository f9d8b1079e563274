/*
 * Builds tweens, sets their ease and queues them on the current runtime's tween system through
 * Start. The system shares ownership of each one, so a caller may drop the returned pointer and
 * the tween still plays. A runtime has to exist before any factory is called, as Start uses
 * Runtime::Current() without asking.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Runtime.h"
#include "engine/tween/EulerAngles.h"

namespace Engine {

namespace {
// Queues without advancing, so a link, ease or completion action set on the result before the next
// frame begins holds from the first advance. The concrete type is kept for the caller, while the
// system stores a pointer to Tween.
template <class T>
std::shared_ptr<T> Start(std::shared_ptr<T> tween) {
    Runtime::Current().tweens.Add(tween);
    return tween;
}
} // namespace

std::shared_ptr<TransformTween> Tweens::MoveTo(Transform& target, const glm::vec3& position, float duration,
                                               Ease ease) {
    auto tween =
        std::make_shared<TransformTween>(target, TransformTween::Property::Position, position, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

std::shared_ptr<TransformTween> Tweens::LocalMoveTo(Transform& target, const glm::vec3& localPosition,
                                                    float duration, Ease ease) {
    auto tween = std::make_shared<TransformTween>(target, TransformTween::Property::LocalPosition,
                                                  localPosition, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

std::shared_ptr<TransformTween> Tweens::RotateTo(Transform& target, const glm::quat& rotation, float duration,
                                                 Ease ease) {
    auto tween = std::make_shared<TransformTween>(target, rotation, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

// Only the final orientation survives the conversion, not the path: from identity, a target of (0,
// 270, 0) turns 90 degrees the other way about Y.
std::shared_ptr<TransformTween> Tweens::RotateToEuler(Transform& target, const glm::vec3& eulerDegrees,
                                                      float duration, Ease ease) {
    return RotateTo(target, FromEulerDegrees(eulerDegrees), duration, ease);
}

std::shared_ptr<TransformTween> Tweens::ScaleTo(Transform& target, const glm::vec3& localScale,
                                                float duration, Ease ease) {
    auto tween =
        std::make_shared<TransformTween>(target, TransformTween::Property::LocalScale, localScale, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

// Sets no link, unlike the TransformTween constructors, so tying the tween to the value's lifetime
// is left to the caller.
std::shared_ptr<ValueTween<float>> Tweens::To(float& value, float to, float duration, Ease ease) {
    auto tween = std::make_shared<ValueTween<float>>(value, to, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

std::shared_ptr<ValueTween<glm::vec3>> Tweens::To(glm::vec3& value, const glm::vec3& to, float duration,
                                                  Ease ease) {
    auto tween = std::make_shared<ValueTween<glm::vec3>>(value, to, duration);
    tween->SetEase(ease);
    return Start(std::move(tween));
}

// Steps have to be added before the first advance, since an empty sequence completes there and
// steps appended to a completed one do not play.
std::shared_ptr<TweenSequence> Tweens::Sequence() {
    return Start(std::make_shared<TweenSequence>());
}

} // namespace Engine
