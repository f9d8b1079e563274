/*
 * Owns the game-over view from construction to dispose and passes it what it needs. The state
 * comes in through gameState and the button press goes out through onRestartCalled.
 */
#pragma once

#include "data/ContentProvider.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

namespace Game {

class GameOverScreenUIView;

// The game-over screen: shown in GAMEOVER; its button restarts the level.
class GameOverScreenUIEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        // The context keeps references, not values, so what they refer to must outlive this
        // entity.
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onRestartCalled;
        Engine::Transform* uiRoot;
        const GameData::ContentProvider* contentProvider;
        // May be null; a loss is then shown with the ordinary words.
        const Engine::ReadOnlyObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    explicit GameOverScreenUIEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<GameOverScreenUIView> _view;
};

} // namespace Game
