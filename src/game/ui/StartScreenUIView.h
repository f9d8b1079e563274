/*
 * Declares the start screen's view, which stays unwired until SetCtx supplies the phase and the
 * trigger.
 */
#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

#include <optional>

namespace Game {

// Shows viewRoot in START only; playButton fires onStartCalled.
class StartScreenUIView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(StartScreenUIView)
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onStartCalled;
    };

    void SetCtx(const Ctx& ctx);

    // The strings are the names a visitor sees; renaming a member does not change them.
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("viewRoot", viewRoot);
        v.Field("playButton", playButton);
    }

private:
    void OnGameStateChange(GameState state);

    // Both references may be empty, and each is tested before use.
    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::Button> playButton;
    // Empty until SetCtx; the objects it refers to must outlive the view's callbacks.
    std::optional<Ctx> _ctx;
};

} // namespace Game
