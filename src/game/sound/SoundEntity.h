#pragma once

#include "data/ContentProvider.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"

#include <string_view>

namespace Game {

class SoundButtonUIView;

// The player's sound switch and the screens' button sounds. The choice is kept in the save under
// its own key ("SoundMuted": "1" or "0"), read at start and written on every change, and told to the
// sound service; a press of a screen's button raises the button sound (unmuting does too, so the
// player hears that sound is back).
class SoundEntity final : public Vessik::Framework::BaseDisposable {
public:
    static constexpr std::string_view MutedKey = "SoundMuted";

    struct Ctx {
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onStartCalled;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onContinueCalled;
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onRestartCalled;
        Engine::Transform* uiRoot;
        const GameData::ContentProvider* contentProvider;
    };

    explicit SoundEntity(const Ctx& ctx);

    const Engine::ReadOnlyObservableValue<bool>& Muted() const { return _muted; }
    // Flips the switch, as its button does.
    Vessik::Reactive::ReactiveTrigger& OnSoundToggle() { return _onSoundToggle; }

protected:
    void OnDispose() override;

private:
    void CreateView();
    void Toggle();

    const Ctx _ctx;
    Engine::ObservableValue<bool> _muted{false};
    Vessik::Reactive::ReactiveTrigger _onSoundToggle;
    Engine::Ref<SoundButtonUIView> _view;
};

} // namespace Game
