#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

namespace Game {

// Turns the three level triggers into three report operations for an analytics service.
class AnalyticsControllerPmBase : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelStart;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelComplete;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelFailed;
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
    };

protected:
    // Subscribes to the triggers. Triggers deliver nothing at subscription, so no override can be
    // reached before the subclass is fully built.
    explicit AnalyticsControllerPmBase(const Ctx& ctx);

    virtual void OnLevelStart() = 0;
    virtual void OnLevelComplete() = 0;
    virtual void OnLevelFailed() = 0;

    const Ctx _ctx;
};

} // namespace Game
