#pragma once

#include "data/LevelInfo.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"

namespace Game {

// The tutorial hint of one of the first levels, laid over the screen until the first tap on a spot that
// sets the fighter off: a refused tap leaves the hint, which tells what to tap, where it was.
class TutorialEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveEvent<const GameData::LocationSpotInfo*>&
            onLocationSpotClick;
        // The fighter's target, which the rules have set by the time a tap reaches the hint.
        const Engine::ReadOnlyObservableValue<const GameData::LocationSpotInfo*>& targetLocationSpot;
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
