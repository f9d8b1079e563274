#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Engine {

class Transform;

// Starts tweens on the running engine's tween system. Every tween returned is already playing (see
// Tween); appending it to a sequence hands it over to the sequence.
class Tweens {
public:
    static std::shared_ptr<TransformTween> MoveTo(Transform& target, const glm::vec3& position,
                                                  float duration, Ease ease = Ease::Linear);
    static std::shared_ptr<TransformTween> LocalMoveTo(Transform& target, const glm::vec3& localPosition,
                                                       float duration, Ease ease = Ease::Linear);
    // Turns the world orientation to `rotation` by the shortest angle.
    static std::shared_ptr<TransformTween> RotateTo(Transform& target, const glm::quat& rotation,
                                                    float duration, Ease ease = Ease::Linear);
    // The same, with a target in Euler degrees (see EulerAngles.h).
    static std::shared_ptr<TransformTween> RotateToEuler(Transform& target, const glm::vec3& eulerDegrees,
                                                         float duration, Ease ease = Ease::Linear);
    static std::shared_ptr<TransformTween> ScaleTo(Transform& target, const glm::vec3& localScale,
                                                   float duration, Ease ease = Ease::Linear);
    // A plain value toward `to` (see ValueTween for how long the value must live).
    static std::shared_ptr<ValueTween<float>> To(float& value, float to, float duration,
                                                 Ease ease = Ease::Linear);
    static std::shared_ptr<ValueTween<glm::vec3>> To(glm::vec3& value, const glm::vec3& to, float duration,
                                                     Ease ease = Ease::Linear);
    // An empty sequence, playing; fill it in the same frame.
    static std::shared_ptr<TweenSequence> Sequence();
};

} // namespace Engine
