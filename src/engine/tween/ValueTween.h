#pragma once

#include "engine/tween/Tween.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <type_traits>

namespace Engine {

// Tweens a plain number or vector toward a target value. The tween writes through a reference, so the
// value must outlive it: link the tween to the object that holds the value, or kill it first.
template <class T>
class ValueTween final : public Tween {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec3>,
                  "tweens float or glm::vec3 values");

public:
    ValueTween(T& target, const T& to, double duration)
        : Tween(duration, std::is_same_v<T, float> ? Kind::Float : Kind::Vector)
        , target_(&target)
        , to_(to) {}

protected:
    bool Advance(double seconds, double& leftover) override { return AdvanceLeaf(*this, seconds, leftover); }
    void OnBegin() override { from_ = *target_; }
    void OnApply(float eased) override { *target_ = glm::mix(from_, to_, eased); }

private:
    friend class Tween;
    friend class TweenSystem;

    T* target_;
    T from_{};
    T to_;
};

} // namespace Engine
