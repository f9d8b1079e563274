#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

#include <glm/vec3.hpp>

namespace Game {

class HpInfoView;

// The hit-point label above a fighter: feeds its view and keeps it above the model as it grows.
class HpInfoEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<int>& hp;
        const Engine::ReadOnlyObservableValue<glm::vec3>& modelScale;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightEnd;
        HpInfoView* view;
    };

    explicit HpInfoEntity(const Ctx& ctx);

    // The label's local position for a model scale: (0, 2y + 1, 0).
    static glm::vec3 LabelHeight(const glm::vec3& scale);

private:
    void InitView();
    void SetPositionAtStart(const glm::vec3& currentScale);
    void OnPlayerChangeScale(const glm::vec3& currentScale);

    const Ctx _ctx;
    bool _skipFirstHpChange = false;
    // The label may be destroyed with its fighter's view before this entity is disposed.
    Engine::Ref<HpInfoView> _viewRef;
};

} // namespace Game
