#pragma once

#include "data/LevelInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

namespace Game {

// The tutorial hint of one of the first levels, laid over the screen until the first tap on a spot.
class TutorialEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveEvent<const GameData::LocationSpotInfo*>&
            onLocationSpotClick;
        const Engine::GameObject* tutorialTemplate;
        Engine::Transform* uiRoot;
    };

    explicit TutorialEntity(const Ctx& ctx);

    Engine::GameObject* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    void CreateView();
    void Hide();

    const Ctx _ctx;
    Engine::Ref<Engine::GameObject> _view;
};

} // namespace Game
