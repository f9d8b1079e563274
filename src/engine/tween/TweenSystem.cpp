#include "engine/tween/TweenSystem.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace Engine {

TweenSystem::TweenSystem() {
    active_.reserve(64);
    added_.reserve(16);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween)
        added_.push_back(std::move(tween));
}

void TweenSystem::Update(float scaledDelta) {
    if (scaledDelta > 0.0f && !updating_) {
        updating_ = true;
        // Tweens added while this runs wait in added_ for the next frame.
        const std::size_t count = active_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Tween& tween = *active_[i];
            if (tween.nested_ || !tween.IsPlaying())
                continue;
            double leftover = 0.0;
            tween.Advance(scaledDelta, leftover);
        }
        updating_ = false;
    }
    std::erase_if(active_, [](const std::shared_ptr<Tween>& t) { return t->nested_ || !t->IsPlaying(); });
}

void TweenSystem::BeginFrame() {
    if (added_.empty())
        return;
    active_.insert(active_.end(), added_.begin(), added_.end());
    added_.clear();
}

void TweenSystem::KillAll() {
    for (auto& tween : active_)
        tween->Kill();
    for (auto& tween : added_)
        tween->Kill();
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t count = 0;
    for (const auto& tween : active_)
        count += !tween->nested_ && tween->IsPlaying() ? 1 : 0;
    for (const auto& tween : added_)
        count += !tween->nested_ && tween->IsPlaying() ? 1 : 0;
    return count;
}

} // namespace Engine
