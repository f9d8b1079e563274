#pragma once

#include "data/ContentProvider.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

namespace Game {

class WinScreenUIView;

// The win screen: shown a frame after WIN; its button continues with the next level.
class WinScreenUIEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onContinueCalled;
        Engine::Transform* uiRoot;
        const GameData::ContentProvider* contentProvider;
    };

    explicit WinScreenUIEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<WinScreenUIView> _view;
};

} // namespace Game
