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

// Shows viewRoot in GAMEOVER only, with the words for the way the level was lost: lossWords after a
// lost fight, deadEndWords when every fight was won but no road led on; playButton fires
// onRestartCalled.
class GameOverScreenUIView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(GameOverScreenUIView)
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onRestartCalled;
        // Whether the level was lost at a dead end; none: never.
        const Engine::ReadOnlyObservableValue<bool>* lostAtDeadEnd = nullptr;
    };

    void SetCtx(const Ctx& ctx);

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("playButton", playButton);
        v.Field("viewRoot", viewRoot);
        v.Field("lossWords", lossWords);
        v.Field("deadEndWords", deadEndWords);
    }

private:
    void OnGameStateChange(GameState state);

    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::GameObject> lossWords;
    Engine::Ref<Engine::GameObject> deadEndWords;
    std::optional<Ctx> _ctx;
};

} // namespace Game
