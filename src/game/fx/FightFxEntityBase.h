#pragma once

#include "data/ContentProvider.h"
#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Game {

// What the kick and blood effects share: at every fight start, a copy of the effect template appears
// two units above the loser 0.8 s later and goes 3 s after the start. Disposal ends the pending
// timers and destroys every copy still shown.
class FightFxEntityBase : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<glm::vec3>& playerPosition;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightStart;
        const GameData::ContentProvider* contentProvider;
    };

    static constexpr double ShowDelay = 0.8;
    static constexpr double RemoveDelay = 3.0;

protected:
    FightFxEntityBase(const Ctx& ctx, GameData::ContentProvider::Template fxTemplate,
                      const char* templateName);

    void OnDispose() override;

private:
    void ShowFightFx(bool value, const GameData::LocationSpotInfo* locationSpot);
    void PruneRemoved();

    const Ctx _ctx;
    Engine::Ref<Engine::GameObject> fxView;
    GameData::ContentProvider::Template _template;
    const char* _templateName;
    // Every copy made and not yet removed by its own timer.
    std::vector<Engine::Ref<Engine::GameObject>> _shownFx;
};

} // namespace Game
