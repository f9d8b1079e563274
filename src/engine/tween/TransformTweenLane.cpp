/*
 * Plays tweens in one pass per frame over parallel arrays, where one index stands for the same
 * tween in each array. Add appends an entry, Update advances the entries through Begin and Apply
 * and notes in over_ which have ended, and Compact then drops those. Tween::Kill reaches an entry
 * through the lane_ and laneIndex_ stored in the tween, so both must stay right whenever an entry
 * moves or leaves.
 */
#include "engine/tween/TransformTweenLane.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TransformTween.h"

#include <glm/common.hpp>

#include <utility>

namespace Engine {

// A tween handle may outlive the lane, so its back pointer is cleared; a later Kill then sets only
// the tween's own flag.
TransformTweenLane::~TransformTweenLane() {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        Detach(i);
}

// owner must keep tween alive, since tweens_ holds a plain pointer. The link and start value are
// placeholders until Begin fills them.
void TransformTweenLane::Add(std::shared_ptr<Tween> owner, TransformTween& tween) {
    tween.lane_ = this;
    tween.laneIndex_ = static_cast<std::uint32_t>(tweens_.size());
    owners_.push_back(std::move(owner));
    tweens_.push_back(&tween);
    targets_.push_back(tween.target_);
    links_.emplace_back();
    from_.emplace_back(0.0f);
    to_.push_back(tween.toVector_);
    elapsed_.push_back(0.0);
    duration_.push_back(tween.duration_);
    curves_.push_back(Curve{tween.ease_, tween.amplitude_, tween.period_});
    begun_.push_back(0);
    killed_.push_back(0);
    // Sized with the rest, so a frame's pass allocates nothing.
    over_.resize(tweens_.size());
}

void TransformTweenLane::Update(double seconds) {
    const std::size_t count = tweens_.size();
    if (count == 0)
        return;
    bool anyOver = false;
    if (seconds > 0.0) {
        // Tweens added meanwhile wait in the tween system, so the arrays keep their size in the pass.
        const bool scale = property_ == Property::LocalScale;
        for (std::size_t i = 0; i < count; ++i) {
            // Stops the look-ahead at the end of the arrays: with 20 tweens only indices 0 to 3
            // have an entry 16 places on.
            if (i + kLookAhead < count) {
                Transform::PrefetchForMove(targets_[i + kLookAhead]);
#if defined(__GNUC__) || defined(__clang__)
                // The pointer is null for a tween that has not begun; prefetching an invalid
                // address does not fault.
                __builtin_prefetch(links_[i + kLookAhead].get());
#endif
            }
            over_[i] = scale ? Advance<Property::LocalScale>(i, seconds)
                             : Advance<Property::LocalPosition>(i, seconds);
            anyOver |= over_[i] != 0;
        }
    } else {
        // With no time to play nothing begins or is written, yet killed entries, and ones a
        // sequence took before they began, still leave.
        for (std::size_t i = 0; i < count; ++i) {
            over_[i] = killed_[i] != 0 || (begun_[i] == 0 && tweens_[i]->nested_);
            anyOver |= over_[i] != 0;
        }
    }
    if (anyOver)
        Compact(over_);
}

template <TransformTweenLane::Property kProperty>
bool TransformTweenLane::Advance(std::size_t i, double seconds) {
    if (killed_[i] != 0)
        return true;
    if (begun_[i] == 0) {
        if (!Begin<kProperty>(i))
            return true;
    } else if (const Liveness* link = links_[i].get(); link == nullptr || !link->alive) {
        // Returning before Apply keeps the target untouched. A null token counts as dead here.
        tweens_[i]->killed_ = true;
        return true;
    }
    elapsed_[i] += seconds;
    const Curve& curve = curves_[i];
    const double duration = duration_[i];
    // With a duration of 1.2, an elapsed time of 1.199995 already counts as the end; it is set to
    // exactly 1.2, so the curve is evaluated at its end point. A zero duration ends on the first
    // advance.
    if (elapsed_[i] + Tween::kEndTolerance >= duration) {
        elapsed_[i] = duration;
        Apply<kProperty>(i, Easing::Evaluate(curve.ease, static_cast<float>(duration),
                                             static_cast<float>(duration), curve.amplitude, curve.period));
        TransformTween& tween = *tweens_[i];
        tween.elapsed_ = duration;
        // The final value is written before the completion callback runs. That callback may kill
        // other entries: a later index is then dropped in this same pass, an earlier one only in
        // the next Update.
        tween.Complete();
        return true;
    }
    Apply<kProperty>(i, Easing::Evaluate(curve.ease, static_cast<float>(elapsed_[i]),
                                         static_cast<float>(duration), curve.amplitude, curve.period));
    return false;
}

// The first advance: as a tween played on its own, a tween taken by a sequence meanwhile leaves, a
// dead link stops it, and the start value is read now.
template <TransformTweenLane::Property kProperty>
bool TransformTweenLane::Begin(std::size_t i) {
    TransformTween& tween = *tweens_[i];
    if (tween.nested_ || !tween.IsPlaying())
        return false;
    if (!tween.LinkAlive()) {
        tween.killed_ = true;
        return false;
    }
    begun_[i] = 1;
    tween.begun_ = true;
    links_[i] = tween.link_.Token();
    curves_[i] = Curve{tween.ease_, tween.amplitude_, tween.period_};
    const Transform& target = *targets_[i];
    from_[i] = kProperty == Property::LocalScale ? target.LocalScale() : target.LocalPosition();
    return true;
}

template <TransformTweenLane::Property kProperty>
void TransformTweenLane::Apply(std::size_t i, float eased) {
    // mix does not clamp, so going from 0 to 10 an eased value of 1.1 gives 11.
    const glm::vec3 value = glm::mix(from_[i], to_[i], eased);
    Transform& target = *targets_[i];
    if constexpr (kProperty == Property::LocalScale) {
        target.WriteLocalScaleUnmarked(value);
        // The first write of a frame to a transform marks it; later ones find it marked and stop there.
        target.MarkWorldStale();
    } else {
        target.MoveLocalPosition(value);
    }
}

// Keeps the order of the tweens still running. The ones over end at the back and leave the lane
// before their owners are let go, which may run their callbacks' destructors.
void TransformTweenLane::Compact(const std::vector<std::uint8_t>& over) {
    const std::size_t count = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (over[i] != 0)
            continue;
        // If B is over in A B C D, C and then D swap places with it, giving A C D B and kept 3.
        // Entries beyond i have not moved yet, so over[i] still describes the tween at i.
        if (kept != i) {
            std::swap(owners_[kept], owners_[i]);
            std::swap(tweens_[kept], tweens_[i]);
            std::swap(targets_[kept], targets_[i]);
            std::swap(links_[kept], links_[i]);
            std::swap(from_[kept], from_[i]);
            std::swap(to_[kept], to_[i]);
            std::swap(elapsed_[kept], elapsed_[i]);
            std::swap(duration_[kept], duration_[i]);
            std::swap(curves_[kept], curves_[i]);
            std::swap(begun_[kept], begun_[i]);
            std::swap(killed_[kept], killed_[i]);
            // Without this a later Kill would mark another tween's entry. The tween swapped
            // backwards needs no new index, as it is detached below.
            tweens_[kept]->laneIndex_ = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    // Must come before the resizes, because Detach reads tweens_.
    for (std::size_t i = kept; i < count; ++i)
        Detach(i);
    tweens_.resize(kept);
    targets_.resize(kept);
    links_.resize(kept);
    from_.resize(kept);
    to_.resize(kept);
    elapsed_.resize(kept);
    duration_.resize(kept);
    curves_.resize(kept);
    begun_.resize(kept);
    killed_.resize(kept);
    over_.resize(kept);
    // Shrunk last: releasing an owner may destroy its tween, and by now no other array still
    // refers to it.
    owners_.resize(kept);
}

void TransformTweenLane::Detach(std::size_t i) {
    tweens_[i]->lane_ = nullptr;
}

void TransformTweenLane::KillAll() {
    // Each Kill comes back through lane_ to set killed_, so the arrays keep their size here and
    // the entries leave in the next Update.
    for (TransformTween* tween : tweens_)
        tween->Kill();
}

std::size_t TransformTweenLane::Count() const {
    std::size_t count = 0;
    // Entries that were killed or taken by a sequence can stay in the arrays until the next
    // Update, so they are filtered out here.
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        count += killed_[i] == 0 && !tweens_[i]->nested_ && tweens_[i]->IsPlaying() ? 1 : 0;
    return count;
}

} // namespace Engine
