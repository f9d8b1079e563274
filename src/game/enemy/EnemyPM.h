#pragma once

#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/level/SpotEvent.h"

namespace Game {

// An enemy's rules: its hit points are its spot's, and it fights back when the fight on its spot starts.
class EnemyPM final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        // The fight on this enemy's spot starts; the fighter wins it or not.
        const SpotEvent<bool>& fightStarts;
        Vessik::Reactive::ReactiveEvent<bool>& playFight;
        Engine::ObservableValue<int>& hp;
        const GameData::LocationSpotInfo* locationSpotInfo;
    };

    explicit EnemyPM(const Ctx& ctx);

private:
    void OnFightStart(bool isPlayerWinner);

    const Ctx _ctx;
};

} // namespace Game
