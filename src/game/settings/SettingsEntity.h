#pragma once

#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"
#include "game/settings/PlayerOptions.h"

namespace Game {

// The SETTINGS button of the start screen and its screen: sound (the same switch as the sound
// button), vibration, reduced motion, and a reset of the progress that asks first.
class SettingsEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Engine::ReadOnlyObservableValue<bool>& muted;
        Vessik::Reactive::ReactiveTrigger& onSoundToggle;
        // Fired once the player has confirmed the reset.
        Vessik::Reactive::ReactiveTrigger& onResetProgress;
        Engine::Transform* uiRoot;
    };

    explicit SettingsEntity(const Ctx& ctx);

    const PlayerOptions& Options() const { return _options; }

protected:
    void OnDispose() override;

private:
    void CreateStartButton();
    void CreateScreen();
    void CreateConfirm(Engine::Transform& screen);
    void Open();
    void Close();
    void AskReset(bool asking);
    void Apply();
    void Label();

    const Ctx _ctx;
    PlayerOptions _options;
    Engine::Ref<Engine::GameObject> _startButton;
    Engine::Ref<Engine::GameObject> _screen;
    Engine::Ref<Engine::GameObject> _rows;
    Engine::Ref<Engine::GameObject> _confirm;
    Engine::Ref<Engine::Button> _sound;
    Engine::Ref<Engine::Button> _vibration;
    Engine::Ref<Engine::Button> _motion;
};

} // namespace Game
