/*
 * Counts each Init at once, then defers the outcome, which reads initSucceeds_ when it runs,
 * before calling onComplete.
 */
#include "engine/services/LocalSocialService.h"

namespace Engine {

void LocalSocialService::Init(std::function<void()> onComplete) {
    ++initCount_;
    deferred_.Post(0.0, [this, onComplete = std::move(onComplete)] {
        if (initSucceeds_)
            initialized_ = true;
        ++completedInitCount_;
        if (onComplete)
            onComplete();
    });
}

} // namespace Engine
