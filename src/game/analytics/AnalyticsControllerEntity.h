#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

namespace Game {

// Level analytics' composition root: builds the tracker PM that reports level start, completion and
// failure to the analytics service.
class AnalyticsControllerEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelStart;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelComplete;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onLevelFailed;
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
    };

    explicit AnalyticsControllerEntity(const Ctx& ctx);

private:
    void CreatePMs();

    const Ctx _ctx;
};

} // namespace Game
