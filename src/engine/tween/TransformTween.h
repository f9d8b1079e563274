#pragma once

#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Transform;

// Tweens one placement property of a transform toward a target value. Linked to the transform's
// object: when the object is destroyed the tween stops and never touches the transform again.
class TransformTween final : public Tween {
public:
    enum class Property {
        Position,      // world position
        LocalPosition, // position in the parent's space
        Rotation,      // world orientation, by the shortest angle
        LocalScale,
    };

    TransformTween(Transform& target, Property property, const glm::vec3& to, double duration);
    TransformTween(Transform& target, const glm::quat& to, double duration);

    Property TargetProperty() const { return property_; }

protected:
    bool Advance(double seconds, double& leftover) override { return AdvanceLeaf(*this, seconds, leftover); }
    void OnBegin() override;
    void OnApply(float eased) override;

private:
    friend class Tween;
    friend class TweenSystem;
    friend class TransformTweenLane;

    Transform* target_;
    Property property_;
    glm::vec3 fromVector_{0.0f};
    glm::vec3 toVector_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine
