#pragma once

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class GameObject;
class TransformTweenLane;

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
    void Kill();

    Tween& SetEase(Ease ease, float amplitude = Easing::kDefaultAmplitude,
                   float period = Easing::kDefaultPeriod);
    // Called once, when the tween completes (never when it is killed).
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween when `object` is destroyed.
    Tween& SetLink(GameObject& object);

    // Total length in seconds (a sequence: the sum of its steps).
    virtual double Duration() const { return duration_; }

protected:
    // The concrete type, so the tween system advances every tween through a direct call.
    enum class Kind : std::uint8_t { Other, Transform, Float, Vector, Sequence };

    explicit Tween(double duration, Kind kind = Kind::Other)
        : duration_(duration > 0.0 ? duration : 0.0)
        , kind_(kind) {}

    // Reads the start value (the first time the tween advances).
    virtual void OnBegin() {}
    // Applies the eased share of the way (0 at the start).
    virtual void OnApply(float /*eased*/) {}

    // Advances by `seconds`; true when the tween is over (completed, killed or stopped). On completion
    // `leftover` receives the part of `seconds` beyond the end.
    virtual bool Advance(double seconds, double& leftover);

    // Advance for a tween that plays one curve: `leaf` is the concrete (final) type, so its OnBegin and
    // OnApply are called directly.
    template <class Leaf>
    static bool AdvanceLeaf(Leaf& leaf, double seconds, double& leftover) {
        leftover = 0.0;
        if (leaf.killed_ || leaf.complete_)
            return true;
        if (!leaf.LinkAlive()) {
            leaf.killed_ = true;
            return true;
        }
        if (!leaf.begun_) {
            leaf.begun_ = true;
            leaf.OnBegin();
        }
        leaf.elapsed_ += seconds;
        if (leaf.elapsed_ + kEndTolerance >= leaf.duration_) {
            leftover = leaf.elapsed_ > leaf.duration_ ? leaf.elapsed_ - leaf.duration_ : 0.0;
            leaf.elapsed_ = leaf.duration_;
            leaf.OnApply(leaf.EasedAt(leaf.duration_));
            leaf.Complete();
            return true;
        }
        leaf.OnApply(leaf.EasedAt(leaf.elapsed_));
        return false;
    }

    float EasedAt(double time) const {
        return Easing::Evaluate(ease_, static_cast<float>(time), static_cast<float>(duration_), amplitude_,
                                period_);
    }

    bool LinkAlive() const { return !linked_ || link_.IsAlive(); }
    void Complete();

    // Frame times add up in binary fractions; a 1.2 s step must end on frame 72 at 60 fps.
    static constexpr double kEndTolerance = 1e-5;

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
    const Kind kind_;

private:
    friend class TweenSystem;
    friend class TweenSequence;
    friend class TransformTweenLane;

    // The lane of the tween system that plays this tween, while one does, and its place there.
    TransformTweenLane* lane_ = nullptr;
    std::uint32_t laneIndex_ = 0;
};

} // namespace Engine
