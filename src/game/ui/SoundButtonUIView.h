#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

#include <optional>
#include <string>

namespace Game {

// The sound switch: a large button shown in START (on the start screen) and a small one shown in
// ACTION (in a corner of the board). Either fires onSoundToggle; their labels say onText or offText
// from the muted value.
class SoundButtonUIView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(SoundButtonUIView)
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Engine::ReadOnlyObservableValue<bool>& muted;
        Vessik::Reactive::ReactiveTrigger& onSoundToggle;
    };

    void SetCtx(const Ctx& ctx);

    // The button a press would reach now (the one shown), or null.
    Engine::Button* ShownButton() const;

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("startButton", startButton);
        v.Field("startLabel", startLabel);
        v.Field("cornerButton", cornerButton);
        v.Field("cornerLabel", cornerLabel);
        v.Field("onText", onText);
        v.Field("offText", offText);
        v.Field("cornerOnText", cornerOnText);
        v.Field("cornerOffText", cornerOffText);
    }

private:
    void Show(GameState state);
    void Label(bool muted);

    Engine::Ref<Engine::Button> startButton;
    Engine::Ref<Engine::Text> startLabel;
    Engine::Ref<Engine::Button> cornerButton;
    Engine::Ref<Engine::Text> cornerLabel;
    std::string onText = "SOUND ON";
    std::string offText = "SOUND OFF";
    std::string cornerOnText = "SOUND";
    std::string cornerOffText = "MUTED";
    std::optional<Ctx> _ctx;
};

} // namespace Game
