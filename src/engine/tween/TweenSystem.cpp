#include "engine/tween/TweenSystem.h"

#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

#include <glm/vec3.hpp>

#include <utility>

namespace Engine {

TweenSystem::TweenSystem() {
    active_.reserve(64);
    owners_.reserve(64);
    added_.reserve(16);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween)
        added_.push_back(std::move(tween));
}

// A nested tween does not count, because its sequence advances it; running it here too would spend
// each frame's time twice.
bool TweenSystem::Runs(const Tween& tween) {
    return !tween.nested_ && tween.IsPlaying();
}

// Qualified calls: each concrete type's own Advance, no virtual dispatch.
void TweenSystem::Advance(const Running& running, double seconds) {
    // A tween at this level has no step after it, so the time it leaves over is discarded.
    double leftover = 0.0;
    // The casts trust the Kind that each concrete class gives the Tween constructor; a type that
    // passes Other goes through the virtual call.
    switch (static_cast<Tween::Kind>(running.kind)) {
    case Tween::Kind::Transform:
        Tween::AdvanceLeaf(static_cast<TransformTween&>(*running.tween), seconds, leftover);
        break;
    case Tween::Kind::Float:
        Tween::AdvanceLeaf(static_cast<ValueTween<float>&>(*running.tween), seconds, leftover);
        break;
    case Tween::Kind::Vector:
        Tween::AdvanceLeaf(static_cast<ValueTween<glm::vec3>&>(*running.tween), seconds, leftover);
        break;
    case Tween::Kind::Sequence:
        static_cast<TweenSequence&>(*running.tween).TweenSequence::Advance(seconds, leftover);
        break;
    case Tween::Kind::Other:
        running.tween->Advance(seconds, leftover);
        break;
    }
}

void TweenSystem::Update(float scaledDelta) {
    if (updating_)
        return;
    updating_ = true;
    // The lanes go first: the world placements the other tweens read or write then include every
    // local move and scale of the frame.
    moves_.Update(scaledDelta);
    scales_.Update(scaledDelta);
    // Tweens added while this runs wait in added_ for the next frame. The ones that ended are swapped
    // behind the ones still running and dropped after the pass, so a callback of the pass never meets
    // a freed tween.
    const std::size_t count = active_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Running running = active_[i];
        if (scaledDelta > 0.0f && Runs(*running.tween))
            Advance(running, scaledDelta);
        if (!Runs(*running.tween))
            continue;
        if (kept != i) {
            std::swap(active_[kept], active_[i]);
            std::swap(owners_[kept], owners_[i]);
        }
        ++kept;
    }
    active_.resize(kept);
    owners_.resize(kept);
    updating_ = false;
}

void TweenSystem::BeginFrame() {
    if (added_.empty())
        return;
    for (auto& tween : added_) {
        if (TransformTweenLane* lane = LaneFor(*tween)) {
            auto& transformTween = static_cast<TransformTween&>(*tween);
            lane->Add(std::move(tween), transformTween);
            continue;
        }
        active_.push_back(Running{tween.get(), static_cast<std::uint8_t>(tween->kind_)});
        owners_.push_back(std::move(tween));
    }
    added_.clear();
}

TransformTweenLane* TweenSystem::LaneFor(const Tween& tween) {
    if (tween.kind_ != Tween::Kind::Transform || !Runs(tween))
        return nullptr;
    switch (static_cast<const TransformTween&>(tween).TargetProperty()) {
    case TransformTween::Property::LocalPosition:
        return &moves_;
    case TransformTween::Property::LocalScale:
        return &scales_;
    default:
        return nullptr;
    }
}

void TweenSystem::KillAll() {
    moves_.KillAll();
    scales_.KillAll();
    for (const Running& running : active_)
        running.tween->Kill();
    for (auto& tween : added_)
        tween->Kill();
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t count = moves_.Count() + scales_.Count();
    for (const Running& running : active_)
        count += Runs(*running.tween) ? 1 : 0;
    for (const auto& tween : added_)
        count += Runs(*tween) ? 1 : 0;
    return count;
}

} // namespace Engine
