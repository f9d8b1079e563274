#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

#include <functional>
#include <optional>

namespace Game {

// Shows viewRoot one frame after the phase becomes WIN and hides it at once for every other phase;
// playButton fires onContinueCalled.
class WinScreenUIView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(WinScreenUIView)
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Vessik::Reactive::ReactiveTrigger& onContinueCalled;
    };

    void SetCtx(const Ctx& ctx);

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("playButton", playButton);
        v.Field("viewRoot", viewRoot);
    }

private:
    void OnGameStateChange(GameState state);
    // Step one asks to be resumed next frame; step two switches viewRoot on and ends the routine.
    std::function<bool()> EnableScreenWithDelay();

    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::Button> playButton;
    std::optional<Ctx> _ctx;
};

} // namespace Game
