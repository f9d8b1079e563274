/*
 * Declares the owner of the start screen, which makes the view during construction and destroys it
 * when disposed.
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

class StartScreenUIView;

// The start screen: shown in START; its button starts the level.
class StartScreenUIEntity final : public Vessik::Framework::BaseDisposable {
public:
    // Holds references and raw pointers, so what they refer to must outlive the entity that stores
    // this context.
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onStartCalled;
        Engine::Transform* uiRoot;
        const GameData::ContentProvider* contentProvider;
    };

    explicit StartScreenUIEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreateStartScreenUIVew();

    const Ctx _ctx;
    // Refers to the view in the scene; empty when the screen could not be made.
    Engine::Ref<StartScreenUIView> _view;
};

} // namespace Game
