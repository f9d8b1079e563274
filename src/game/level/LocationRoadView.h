#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/ShownLater.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "game/PlayerState.h"
#include "game/level/SpotEvent.h"

#include <optional>

namespace Game {

// A road between two spots. It shows arrows pointing away from the fighter's spot toward an
// unvisited spot at the other end, only where the fighter's spot lists that end (a move the rules
// accept): at the start on the roads that leave the spawn spot (or the spot a level is picked up
// again at), after each won fight on the roads
// that leave its spot; every arrow vanishes when the fighter starts to run. Only a road showing arrows
// listens to the fighter's state and to every fight's end, so a board's other roads cost a tap nothing.
class LocationRoadView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(LocationRoadView)

public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const GameData::LevelInfo* levelInfo;
        Spot spot1;
        Spot spot2;
        const Engine::ReadOnlyObservableList<Spot>& unvisitedLocationSpots;
        const Engine::ReadOnlyObservableValue<PlayerState>& playerState;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
        // The same fight ends, told to the spot fought on: a road hears those at its two ends.
        const SpotEvent<bool>& fightEnds;
        const GameData::ContentProvider* contentProvider;
        // A level picked up again: the fighter's spot then; null for a fresh level (the spawn).
        Spot resumedAt = nullptr;
    };

    void SetCtx(const Ctx& ctx);

    // Authored: a mark shown on a road that may be travelled one way only, pointing along its local
    // forward axis; the road turns it to point the way the road may be travelled. Hidden on most
    // roads, it is made only on those that show it.
    void VisitFields(Engine::FieldVisitor& v) override { v.LaterField("oneWayMark", oneWayMark); }

    void OnDestroyed() override;

    // The arrows copy this road shows, if any.
    Engine::GameObject* Arrows() const { return _arrows.Get(); }

private:
    void CreateArrowsAtStart();
    void CreateArrowsAtResume(Spot fighterSpot);
    void OnLocationSpotClick(PlayerState playerState);
    void OnFightEnd(bool isWinner, Spot locationSpotInfo);
    void OnFightEndElsewhere(bool isWinner);
    void CreateArrows(Spot locationSpotInfo, Spot locationSpot2);
    void DestroyArrows();
    void ShowDirection();

    Engine::ShownLater oneWayMark;
    std::optional<Ctx> _ctx;
    Engine::Ref<Engine::GameObject> _arrows;
    // While arrows show: the fighter's state and the fights elsewhere, either of which takes them away.
    Engine::DisposableHandle _leaving;
    Engine::DisposableHandle _wonElsewhere;
};

} // namespace Game
