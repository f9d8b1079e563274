#include "engine/tween/TransformTween.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Engine {

// Expects a property other than Rotation: for that one the switches read toRotation_, which this
// constructor leaves at identity.
TransformTween::TransformTween(Transform& target, Property property, const glm::vec3& to, double duration)
    : Tween(duration, Kind::Transform)
    , target_(&target)
    , property_(property)
    , toVector_(to) {
    SetLink(target.Owner());
}

TransformTween::TransformTween(Transform& target, const glm::quat& to, double duration)
    : Tween(duration, Kind::Transform)
    , target_(&target)
    , property_(Property::Rotation)
    , toRotation_(glm::normalize(to)) {
    // Set from the owner, so callers need no SetLink of their own.
    SetLink(target.Owner());
}

void TransformTween::OnBegin() {
    switch (property_) {
    case Property::Position:
        fromVector_ = target_->Position();
        break;
    case Property::LocalPosition:
        fromVector_ = target_->LocalPosition();
        break;
    case Property::LocalScale:
        fromVector_ = target_->LocalScale();
        break;
    case Property::Rotation:
        fromRotation_ = target_->Rotation();
        // q and -q are the same orientation; take the one a short turn away.
        if (glm::dot(fromRotation_, toRotation_) < 0.0f)
            toRotation_ = -toRotation_;
        break;
    }
}

void TransformTween::OnApply(float eased) {
    switch (property_) {
    case Property::Position:
        target_->SetPosition(glm::mix(fromVector_, toVector_, eased));
        break;
    // Local moves mark what they moved at once: the first of a frame's writes to a transform marks its
    // subtree, later ones find it stale already and stop there.
    case Property::LocalPosition:
        target_->WriteLocalPositionUnmarked(glm::mix(fromVector_, toVector_, eased));
        target_->MarkWorldStale();
        break;
    case Property::LocalScale:
        target_->WriteLocalScaleUnmarked(glm::mix(fromVector_, toVector_, eased));
        target_->MarkWorldStale();
        break;
    case Property::Rotation:
        target_->SetRotation(glm::slerp(fromRotation_, toRotation_, eased));
        break;
    }
}

} // namespace Engine
