#pragma once

#include "engine/reactive/ObservableValue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/ReactiveEvent.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"
#include "game/aids/RewardGatePM.h"
#include "game/level/LevelStartState.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Game {

class LevelEntity;

// The controls a player takes a mistake back with, in a row under the level caption: RESTART (the
// level again, straight to the board), UNDO (the last fight taken back: free a few times a level,
// then for a rewarded video) and HINT (the next fight of a winning order pulses, for a rewarded
// video; when no win is left it says so and points at UNDO). A short message line sits below.
class TakeBackEntity final : public Vessik::Framework::BaseDisposable {
public:
    static constexpr int FreeUndosPerLevel = 3;
    static constexpr double MessageSeconds = 3.0;
    static constexpr double PulseSeconds = 3.0;

    struct Ctx {
        Engine::ObservableValue<GameState>& gameState;
        // The level being played, as the game holds it.
        const std::shared_ptr<LevelEntity>& level;
        // Asks the game to build the level again: fresh for null, else picked up at that state.
        Vessik::Reactive::ReactiveEvent<const LevelStartState*>& onRebuildLevel;
        // A level was built; true when it was picked up again.
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool>& onLevelBuilt;
        // The index the caption shows for the level (for the analytics events).
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
        RewardGatePM::Ctx ads;
        Engine::Transform* uiRoot;
    };

    explicit TakeBackEntity(const Ctx& ctx);

    int FreeUndosLeft() const { return _freeUndos; }

protected:
    void OnDispose() override;

private:
    void CreateView();
    void Show(GameState state);
    void OnRestartLevel();
    void OnUndo();
    void OnHint();
    void OnLevelBuilt(bool resumed);
    // Where an undo goes now; null when there is nothing to take back or the fighter is busy.
    std::optional<LevelStartState> UndoTarget(std::string& why) const;
    void Undo(const LevelStartState& target, const char* how);
    void ShowHint(const char* how);
    void Pulse(Engine::GameObject* spot);
    void StepPulse();
    void StopPulse();
    void Say(const std::string& text);
    void LabelUndo();
    void Report(std::string_view event, const char* how = nullptr) const;

    const Ctx _ctx;
    std::shared_ptr<RewardGatePM> _gate;
    int _freeUndos = FreeUndosPerLevel;
    LevelStartState _undoTarget;
    Engine::Ref<Engine::GameObject> _row;
    Engine::Ref<Engine::Button> _restartButton;
    Engine::Ref<Engine::Button> _undoButton;
    Engine::Ref<Engine::Button> _hintButton;
    Engine::Ref<Engine::GameObject> _message;
    Engine::Ref<Engine::Text> _messageText;
    int _messageSerial = 0;
    Engine::Ref<Engine::GameObject> _pulsed;
    glm::vec3 _pulsedScale{1.0f};
    double _pulseLeft = 0.0;
};

} // namespace Game
