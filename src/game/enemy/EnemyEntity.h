#pragma once

#include "data/ContentProvider.h"
#include "data/LocationSpotInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveEvent.h"
#include "game/level/SpotEvent.h"

#include <glm/vec3.hpp>

namespace Game {

class EnemyView;

// The enemy group standing on one spot: its rules (EnemyPM), its view and its hit-point label.
class EnemyEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        float scalePerHp; // the level's size rule, see FighterScale
        const GameData::LocationSpotInfo* locationSpotInfo;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& currentPlayerLocationSpot;
        Engine::ObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
        // The board's new targets and fight starts, told to the spot they concern.
        const SpotEvent<>& targeted;
        const SpotEvent<bool>& fightStarts;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, const GameData::LocationSpotInfo*>& onFightEnd;
        const GameData::ContentProvider* contentProvider;
        // A level picked up again after this group was beaten: the spot the fighter came from.
        const GameData::LocationSpotInfo* beatenFrom = nullptr;
    };

    explicit EnemyEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreatePm();
    void CreateView();
    void CreateHpInfoEntity();

    const Ctx _ctx;
    // Empty when the template or its view component was missing.
    Engine::Ref<EnemyView> view;
    // Written by EnemyPM from the spot's unitsHP; the label gets the same object.
    Engine::ObservableValue<int> hp;
    Engine::ObservableValue<glm::vec3> modelScale;
    // Carries true when the enemy wins: EnemyPM sends the opposite of isPlayerWinner.
    Vessik::Reactive::ReactiveEvent<bool> playFight;
};

} // namespace Game
