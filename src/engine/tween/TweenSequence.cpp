/*
 * Plays a list of steps in order by passing one budget of time through them. The Append methods
 * fill steps_, and Advance walks it with current_, giving each step the time the one before did
 * not use. Links of appended tweens are gathered in links_ and checked before each step, so a
 * destroyed object stops the sequence even if its own step is still to come or long past.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

TweenSequence& TweenSequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!tween) {
        Log::Warning("TweenSequence.Append: the tween is null; nothing was appended");
        return *this;
    }
    // A tween fresh from a factory passes although the tween system already holds it, because
    // begun_ is set only by its first advance.
    if (tween.get() == this || tween->nested_ || tween->begun_ || !tween->IsPlaying()) {
        Log::Warning("TweenSequence.Append: the tween has already played, is in a sequence or is over; "
                     "nothing was appended");
        return *this;
    }
    // Makes TweenSystem::Runs false for the tween, so the system drops it in an update pass and
    // the sequence alone advances it.
    tween->nested_ = true;
    if (tween->linked_)
        links_.push_back(tween->link_);
    steps_.push_back(Step{tween, nullptr, 0.0, 0.0});
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
    steps_.push_back(Step{nullptr, nullptr, seconds > 0.0 ? seconds : 0.0, 0.0});
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> action) {
    // Advance takes a step with neither tween nor action for a wait; the empty lambda keeps this
    // one a callback step.
    if (!action)
        action = [] {};
    steps_.push_back(Step{nullptr, std::move(action), 0.0, 0.0});
    return *this;
}

TweenSequence& TweenSequence::LinkTo(GameObject& object) {
    links_.emplace_back(&object);
    return *this;
}

double TweenSequence::Duration() const {
    double total = 0.0;
    for (const Step& step : steps_)
        total += step.tween ? step.tween->Duration() : step.interval;
    return total;
}

bool TweenSequence::LinksAlive() const {
    if (!LinkAlive())
        return false;
    for (const auto& link : links_)
        if (!link.IsAlive())
            return false;
    return true;
}

bool TweenSequence::Advance(double seconds, double& leftover) {
    leftover = 0.0;
    double remaining = seconds;
    begun_ = true;
    while (true) {
        // Tested on every turn, since a callback run in the previous one may have killed the
        // sequence.
        if (killed_ || complete_)
            return true;
        if (!LinksAlive()) {
            killed_ = true;
            return true;
        }
        if (current_ >= steps_.size()) {
            // The unused time goes back to the caller, so an enclosing sequence can spend it on
            // its next step.
            leftover = remaining;
            Complete();
            return true;
        }
        // Steps may be appended by a callback; never hold a reference across one.
        const std::size_t index = current_;
        if (steps_[index].action) {
            ++current_;
            // A sequence plays once; the callback leaves its step, so appending from inside it is safe.
            auto action = std::move(steps_[index].action);
            steps_[index].action = nullptr;
            action();
            continue;
        }
        if (steps_[index].tween) {
            // A local copy stays valid when a completion callback appends a step and steps_
            // reallocates.
            std::shared_ptr<Tween> tween = steps_[index].tween;
            double rest = 0.0;
            if (!tween->Advance(remaining, rest))
                return false;
            // A step whose object was destroyed stops the whole sequence.
            if (tween->IsKilled() && !tween->LinkAlive()) {
                killed_ = true;
                return true;
            }
            remaining = rest;
            ++current_;
            continue;
        }
        Step& wait = steps_[index];
        wait.waited += remaining;
        if (wait.waited + kEndTolerance < wait.interval)
            return false;
        // With 0.49 s of a 0.5 s wait gone and 0.03 s to spend, waited becomes 0.52 and 0.02 s
        // passes on. A wait ended early by the tolerance passes on 0, not a negative time.
        remaining = wait.waited > wait.interval ? wait.waited - wait.interval : 0.0;
        ++current_;
    }
}

} // namespace Engine
