#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

#include <optional>

namespace Game {

// The hit-point label inside a fighter's view: shows the number and hides itself when the level is
// won or the player loses a fight.
class HpInfoView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(HpInfoView)
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<int>& hp;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightEnd;
    };

    void SetCtx(const Ctx& ctx);

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("hpText", hpText); }

private:
    void UpdateInfo(int newHp);
    void OnWin();
    void OnFightEnd(bool isWinner, const GameData::LocationSpotInfo* locationSpotInfo);

    Engine::Ref<Engine::Text> hpText;
    std::optional<Ctx> _ctx;
};

} // namespace Game
