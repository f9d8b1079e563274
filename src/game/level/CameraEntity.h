#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "game/level/CameraView.h"

namespace Game {

// The level's camera rig: a copy of the catalogue's camera template, destroyed with the level.
class CameraEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Spot = const GameData::LocationSpotInfo*;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
        const GameData::ContentProvider* contentProvider;
    };

    explicit CameraEntity(const Ctx& ctx);

    CameraView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<CameraView> _view;
};

} // namespace Game
