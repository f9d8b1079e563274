#pragma once

#include "engine/services/DeferredCalls.h"
#include "engine/services/ISocialService.h"

namespace Engine {

// A social service that only counts what it is asked. Init completes in a later frame, succeeding or
// failing as configured. It writes nothing to the log.
class LocalSocialService final : public ISocialService {
public:
    explicit LocalSocialService(bool initSucceeds = true)
        : initSucceeds_(initSucceeds) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onComplete) override;
    void ActivateApp() override { ++activationCount_; }

    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    // Starts already initialised, as after an earlier start in the same process.
    void SetInitialized(bool initialized) { initialized_ = initialized; }

    int InitCount() const { return initCount_; }
    int ActivationCount() const { return activationCount_; }
    int CompletedInitCount() const { return completedInitCount_; }

private:
    bool initSucceeds_;
    bool initialized_ = false;
    int initCount_ = 0;
    int completedInitCount_ = 0;
    int activationCount_ = 0;
    DeferredCalls deferred_;
};

} // namespace Engine
