#pragma once

#include "engine/scene/Ref.h"
#include "framework/BaseDisposable.h"
#include "game/level/LocationRoadView.h"

namespace Game {

// One road of the board: a copy of the road template stretched from spot1 to spot2.
class LocationRoadEntity final : public Vessik::Framework::BaseDisposable {
public:
    using Ctx = LocationRoadView::Ctx;

    explicit LocationRoadEntity(const Ctx& ctx);

    LocationRoadView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<LocationRoadView> _view;
};

} // namespace Game
