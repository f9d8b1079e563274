/*
 * Runs the restart, undo and hint buttons. Each press checks the game phase and the level, and
 * then either asks the game to rebuild the level or shows a hint on the board. Paid undos and
 * hints pass through the reward gate, and what they act on is worked out again when the reward
 * arrives. The rebuild comes back as a level-built event, which cancels a waiting reward, ends the
 * pulse and redraws the undo label.
 */
#include "game/aids/TakeBackEntity.h"

#include "data/LevelIndex.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/aids/HintFinder.h"
#include "game/analytics/GameEvents.h"
#include "game/level/LevelEntity.h"
#include "game/ui/UiBuilder.h"

#include <cmath>

namespace Game {

namespace {
constexpr UiBuilder::Style kCornerButton{UiBuilder::Slate, UiBuilder::White, 28};
constexpr glm::vec2 kCornerButtonSize{150.0f, 64.0f};
} // namespace

TakeBackEntity::TakeBackEntity(const Ctx& ctx)
    : _ctx(ctx) {
    _gate = AddUnsafe(std::make_shared<RewardGatePM>(_ctx.ads));
    // The view comes before the subscriptions because their handlers work on its buttons and
    // message.
    CreateView();
    AddUnsafe(_ctx.gameState.Subscribe([this](GameState state) { Show(state); }));
    AddUnsafe(_ctx.onLevelBuilt.SubscribeWithSkip([this](bool resumed) { OnLevelBuilt(resumed); }));
    AddUnsafe(Engine::Observable::EveryUpdate([this] { StepPulse(); }));
}

// The controls stand in the corners of the caption's band, as the sound switch does, so the board
// keeps the whole of the space below it.
void TakeBackEntity::CreateView() {
    // Without a root there are no controls, which is why the later methods test each reference
    // before using it.
    if (_ctx.uiRoot == nullptr)
        return;
    Engine::GameObject* layer = UiBuilder::Layer(*_ctx.uiRoot, "TakeBackControls", glm::vec4(0.0f));
    layer->GetTransform().SetAsLastSibling();
    _row = layer;
    Engine::Transform& row = layer->GetTransform();
    // Side 0 is the left edge and 1 the right. The pivot equals the anchor, so the offset is a
    // margin: side 1 gives x = -20, which is 20 in from the right edge.
    const auto corner = [](float side, float y) {
        return UiRect{.anchor = {side, 1.0f},
                      .size = kCornerButtonSize,
                      .offset = {side < 0.5f ? 20.0f : -20.0f, y},
                      .pivot = {side, 1.0f}};
    };
    _restartButton =
        UiBuilder::Button(row, "RestartLevelButton", corner(0.0f, -24.0f), "RESTART", kCornerButton);
    // One button lower: -24 less the height of 64 and a gap of 10 gives -98.
    _undoButton = UiBuilder::Button(row, "UndoButton", corner(0.0f, -98.0f), "UNDO", kCornerButton);
    _hintButton = UiBuilder::Button(row, "HintButton", corner(1.0f, -98.0f), "HINT", kCornerButton);
    // In landscape the caption's band is the column left of the board: the controls stand in it,
    // under the caption.
    const auto inColumn = [](float x, float y) {
        return UiRect{
            .anchor = {0.0f, 1.0f}, .size = kCornerButtonSize, .offset = {x, y}, .pivot = {0.0f, 1.0f}};
    };
    // The column holds two buttons side by side: 24 plus the width of 150 and a gap of 12 puts the
    // second at 186. The second row is at -170 - 64 - 10 = -244.
    UiBuilder::PlaceWide(_restartButton->GetGameObject(), inColumn(24.0f, -170.0f));
    UiBuilder::PlaceWide(_undoButton->GetGameObject(), inColumn(186.0f, -170.0f));
    UiBuilder::PlaceWide(_hintButton->GetGameObject(), inColumn(24.0f, -244.0f));
    _restartButton->AddListener([this] { OnRestartLevel(); });
    _undoButton->AddListener([this] { OnUndo(); });
    _hintButton->AddListener([this] { OnHint(); });
    _message = UiBuilder::Panel(
        row, "Message",
        {.anchor = {0.5f, 0.0f}, .size = {680.0f, 84.0f}, .offset = {0.0f, 140.0f}, .pivot = {0.5f, 0.0f}},
        UiBuilder::Dark);
    // A line to read, not to press: taps on the board below it still reach the board.
    _message->GetComponent<Engine::Image>()->raycastTarget = false;
    _messageText = UiBuilder::Label(_message->GetTransform(), "Text", {}, "", 28, UiBuilder::White);
    _messageText->GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    _message->SetActive(false);
    LabelUndo();
}

void TakeBackEntity::Show(GameState state) {
    const bool playing = state == GameState::ACTION;
    for (Engine::Button* button : {_restartButton.Get(), _hintButton.Get()})
        if (button)
            button->GetGameObject().SetActive(playing);
    // After a lost level the losing fight can be taken back from the defeat screen.
    if (_undoButton)
        _undoButton->GetGameObject().SetActive(playing || state == GameState::GAMEOVER);
    // The message stays up on the defeat screen, where undo can still be pressed.
    if (!playing && state != GameState::GAMEOVER && Engine::Object::Exists(_message.Get()))
        _message->SetActive(false);
    if (!playing)
        StopPulse();
}

void TakeBackEntity::OnLevelBuilt(bool resumed) {
    // A reward still waiting was meant for the level before this build and must not act on the new
    // one.
    _gate->Cancel();
    StopPulse();
    // An undo also rebuilds the level, as a resumed one. Refilling the count then would make free
    // undos endless.
    if (!resumed) {
        _freeUndos = FreeUndosPerLevel;
        if (Engine::Object::Exists(_message.Get()))
            _message->SetActive(false);
    }
    LabelUndo();
}

void TakeBackEntity::OnRestartLevel() {
    if (_ctx.gameState.Value() != GameState::ACTION || !_ctx.level)
        return;
    Report("level_restart");
    _ctx.onRebuildLevel.Notify(nullptr);
}

// Works out the won fights that should remain after an undo, without changing the level. An empty
// `why` beside a null result means the press is ignored silently.
std::optional<LevelStartState> TakeBackEntity::UndoTarget(std::string& why) const {
    const LevelEntity* level = _ctx.level.get();
    if (level == nullptr)
        return std::nullopt;
    const GameState phase = _ctx.gameState.Value();
    const PlayerState fighter = level->CurrentPlayerState().Value();
    LevelStartState target{level->FightsWon()};
    // A lost fight is taken back by picking the level up before it: every won fight stays.
    if (fighter == PlayerState::GAMEOVER)
        return target;
    if (phase != GameState::ACTION && phase != GameState::GAMEOVER)
        return std::nullopt;
    if (fighter != PlayerState::WAITING) {
        why = "Wait until the fight is over";
        return std::nullopt;
    }
    if (target.fightsWon.empty()) {
        why = "Nothing to take back yet";
        return std::nullopt;
    }
    // With A and B won and no fight lost, the target is A alone.
    target.fightsWon.pop_back();
    return target;
}

void TakeBackEntity::OnUndo() {
    std::string why;
    if (_gate->Waiting() || !UndoTarget(why)) {
        if (!why.empty())
            Say(why);
        return;
    }
    if (_freeUndos > 0) {
        // Counted down before the rebuild, so the label drawn for the rebuilt level shows the new
        // number: from 3 left it reads "UNDO 2".
        --_freeUndos;
        Undo(*UndoTarget(why), "free");
        return;
    }
    // The target is looked up again on the grant, since the level may have changed while the video
    // ran.
    _gate->Request("undo", [this](RewardGatePM::Grant grant) {
        std::string ignored;
        if (const auto target = UndoTarget(ignored))
            Undo(*target, grant == RewardGatePM::Grant::Watched ? "rewarded" : "no_video");
    });
}

void TakeBackEntity::Undo(const LevelStartState& target, const char* how) {
    Report("level_undo", how);
    // The event carries a pointer, so the target is kept in a member that outlives this call. The
    // next undo overwrites it.
    _undoTarget = target;
    // From the defeat screen the game goes back into play before the level is rebuilt.
    if (_ctx.gameState.Value() == GameState::GAMEOVER)
        _ctx.gameState.SetValue(GameState::ACTION);
    _ctx.onRebuildLevel.Notify(&_undoTarget);
}

void TakeBackEntity::OnHint() {
    const LevelEntity* level = _ctx.level.get();
    if (level == nullptr || _ctx.gameState.Value() != GameState::ACTION || _gate->Waiting())
        return;
    if (level->CurrentPlayerState().Value() != PlayerState::WAITING) {
        Say("Wait until the fight is over");
        return;
    }
    const LevelStartState here{level->FightsWon()};
    // No video is asked for to say that nothing wins any more.
    if (HintFinder::NextFight(*level->LevelInfo(), here).next == nullptr) {
        ShowHint("none_left");
        return;
    }
    _gate->Request("hint", [this](RewardGatePM::Grant grant) {
        ShowHint(grant == RewardGatePM::Grant::Watched ? "rewarded" : "no_video");
    });
}

void TakeBackEntity::ShowHint(const char* how) {
    const LevelEntity* level = _ctx.level.get();
    if (level == nullptr)
        return;
    const LevelStartState here{level->FightsWon()};
    // Solved afresh rather than carried over from the button press, because the fights won may
    // differ by the time the reward comes.
    const HintFinder::Answer answer = HintFinder::NextFight(*level->LevelInfo(), here);
    Report("level_hint", how);
    if (answer.next == nullptr) {
        Say("No win is left from here: UNDO takes the last fight back");
        // The gold fill stays until the undo label is redrawn at the next level build.
        if (_undoButton) {
            UiBuilder::SetFill(_undoButton->GetGameObject(), UiBuilder::Gold);
            UiBuilder::LabelOf(*_undoButton)->color = UiBuilder::Ink;
        }
        return;
    }
    Say(Engine::Format("Fight the {} next", answer.next->unitsHP));
    Pulse(level->SpotObject(answer.next));
}

void TakeBackEntity::Pulse(Engine::GameObject* spot) {
    // The old pulse ends first, so the scale saved below is the spot's resting size. A second hint
    // for the same spot would otherwise save a swollen one.
    StopPulse();
    if (spot == nullptr)
        return;
    _pulsed = spot;
    _pulsedScale = spot->GetTransform().LocalScale();
    _pulseLeft = PulseSeconds;
}

void TakeBackEntity::StepPulse() {
    Engine::GameObject* spot = _pulsed.Get();
    if (spot == nullptr)
        return;
    _pulseLeft -= Engine::Time::DeltaTime();
    if (_pulseLeft <= 0.0) {
        StopPulse();
        return;
    }
    // The beat swings between 0 and 1, one and a half times a second. It starts at 0.5, a scale of
    // 1.125; after a sixth of a second the sine is 1 and the scale 1.25, and after half a second
    // it is -1 and the scale is back to 1.
    const double beat = 0.5 + 0.5 * std::sin((PulseSeconds - _pulseLeft) * 2.0 * 3.14159265358979 * 1.5);
    spot->GetTransform().SetLocalScale(_pulsedScale * static_cast<float>(1.0 + 0.25 * beat));
}

// Puts the saved size back, so a pulse cut short leaves no enlarged spot. With nothing pulsing it
// changes nothing.
void TakeBackEntity::StopPulse() {
    if (Engine::GameObject* spot = _pulsed.Get())
        spot->GetTransform().SetLocalScale(_pulsedScale);
    _pulsed.Reset();
}

void TakeBackEntity::Say(const std::string& text) {
    if (!Engine::Object::Exists(_message.Get()) || !_messageText)
        return;
    _messageText->text = text;
    _message->SetActive(true);
    // The serial lets a timer hide only its own message. With one message at 0 seconds and another
    // at 2, the timer firing at 3 sees a newer serial and does nothing; the second message goes at
    // 5.
    const int serial = ++_messageSerial;
    AddUnsafe(Engine::Observable::Timer(MessageSeconds, [this, serial] {
        if (serial == _messageSerial && Engine::Object::Exists(_message.Get()))
            _message->SetActive(false);
    }));
}

// Sets the fill and text colour as well as the words, which also clears the gold highlight left by
// a hint.
void TakeBackEntity::LabelUndo() {
    if (_undoButton)
        UiBuilder::SetFill(_undoButton->GetGameObject(), UiBuilder::Slate);
    if (Engine::Text* label = _undoButton ? UiBuilder::LabelOf(*_undoButton) : nullptr) {
        label->color = UiBuilder::White;
        label->text = _freeUndos > 0 ? Engine::Format("UNDO {}", _freeUndos) : std::string("UNDO AD");
    }
}

void TakeBackEntity::Report(std::string_view event, const char* how) const {
    Engine::AnalyticsParameters parameters{{"level", GameData::LevelIndex::Number(_ctx.levelIndex.Value())}};
    // Restart passes no `how`, so its event carries the level number alone.
    if (how != nullptr)
        parameters["how"] = std::string(how);
    GameEvents::Report(event, parameters);
}

void TakeBackEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The pulsed spot belongs to the board, not to the row destroyed below, so its size is
    // restored here.
    StopPulse();
    if (Engine::Object::Exists(_row.Get()))
        Engine::Object::Destroy(_row.Get());
}

} // namespace Game
