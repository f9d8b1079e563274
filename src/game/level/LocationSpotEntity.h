#pragma once

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/level/LocationSpotView.h"

namespace Game {

// One cell of the board: its PM and, for a cell with connections, its view.
class LocationSpotEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        Spot locationSpotInfo;
        Vessik::Reactive::ReactiveEvent<Spot>& onLocationSpotClick;
        // The board's fight ends, told to the spot fought on.
        const SpotEvent<bool>& fightEnds;
        bool visitedAtStart; // not among the level's unvisited spots when the board is built
        const GameData::ContentProvider* contentProvider;
        // The level's answers to taps, told to the spot tapped and shown there; none shows none.
        const SpotEvent<TapAnswer>* tapAnswers = nullptr;
    };

    explicit LocationSpotEntity(const Ctx& ctx);

    LocationSpotView* View() const { return _view.Get(); }
    const Engine::ReadOnlyObservableValue<bool>& IsVisited() const { return isVisited; }

protected:
    void OnDispose() override;

private:
    void CreatePm();
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<LocationSpotView> _view;
    Vessik::Reactive::ReactiveTrigger onClick;
    Engine::ObservableValue<bool> isVisited{false};
};

} // namespace Game
