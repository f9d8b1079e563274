#pragma once

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

#include <functional>
#include <memory>

namespace Engine {

class GameObject;

// Something that changes over scaled game time: a property tween or a sequence.
//
// A tween plays from its creation: the first frame that begins after it was made advances it by that
// frame's scaled delta (so, like a timer, a tween of d seconds made at game time T completes in the
// first frame whose game time reaches T + d). Its start value is read when it first advances (in a
// sequence: when its step begins). A time scale of 0 holds it where it is. A tween that is linked to
// an object (property tweens are linked to their transform's object) stops for good, touching nothing
// and calling nothing further, once that object is destroyed. Finished and killed tweens are dropped
// from the tween system.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // True from creation until the tween completes or is killed (or stopped by a destroyed link).
    bool IsPlaying() const { return !complete_ && !killed_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }

    // Stops where it stands: no further changes, remaining steps, callbacks or completion call.
    void Kill() { killed_ = true; }

    Tween& SetEase(Ease ease, float amplitude = Easing::kDefaultAmplitude,
                   float period = Easing::kDefaultPeriod);
    // Called once, when the tween completes (never when it is killed).
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween when `object` is destroyed.
    Tween& SetLink(GameObject& object);

    // Total length in seconds (a sequence: the sum of its steps).
    virtual double Duration() const { return duration_; }

protected:
    explicit Tween(double duration)
        : duration_(duration > 0.0 ? duration : 0.0) {}

    // Reads the start value (the first time the tween advances).
    virtual void OnBegin() {}
    // Applies the eased share of the way (0 at the start).
    virtual void OnApply(float /*eased*/) {}

    // Advances by `seconds`; true when the tween is over (completed, killed or stopped). On completion
    // `leftover` receives the part of `seconds` beyond the end.
    virtual bool Advance(double seconds, double& leftover);

    bool LinkAlive() const;
    void Complete();

    double duration_;
    double elapsed_ = 0.0;
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool nested_ = false;
    Ease ease_ = Ease::Linear;
    float amplitude_ = Easing::kDefaultAmplitude;
    float period_ = Easing::kDefaultPeriod;
    Ref<GameObject> link_;
    bool linked_ = false;
    std::function<void()> onComplete_;

private:
    friend class TweenSystem;
    friend class TweenSequence;
};

} // namespace Engine
