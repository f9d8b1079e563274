#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Steps played one after another: tweens, waits and callbacks. Time left over when a step ends in a
// frame goes on into the next step in the same frame, so the timeline stays exact whatever the frame
// length. Callbacks run in the frame in which the sequence's time reaches them.
//
// A sequence is linked to the objects of the tweens appended to it (and to any object given to
// SetLink): when one of them is destroyed the whole sequence stops, and no further step or callback
// runs. Killing the sequence (also from inside one of its own callbacks) stops it the same way.
// An empty sequence completes in the first frame it advances.
class TweenSequence final : public Tween {
public:
    TweenSequence()
        : Tween(0.0, Kind::Sequence) {}

    // Appends a tween that has not started playing on its own; the sequence takes it over. A tween that
    // has already advanced, is already in a sequence, or is over is refused with a log warning.
    TweenSequence& Append(const std::shared_ptr<Tween>& tween);
    TweenSequence& AppendInterval(double seconds);
    TweenSequence& AppendCallback(std::function<void()> action);
    TweenSequence& LinkTo(GameObject& object);

    double Duration() const override;
    std::size_t StepCount() const { return steps_.size(); }

protected:
    bool Advance(double seconds, double& leftover) override;

private:
    friend class TweenSystem;

    struct Step {
        std::shared_ptr<Tween> tween; // a tween step
        std::function<void()> action; // a callback step
        double interval = 0.0;        // a wait step (neither tween nor action)
        double waited = 0.0;
    };
    bool LinksAlive() const;

    std::vector<Step> steps_;
    std::vector<Ref<GameObject>> links_;
    std::size_t current_ = 0;
};

} // namespace Engine
