/*
 * Builds the settings button and its screen, and keeps the player's options in step with the save,
 * the vibration service and the runtime flag. A press on vibration or motion flips the field in
 * _options, Apply passes it on and rewrites the captions, then Save stores it. Sound and progress
 * are changed elsewhere, through triggers in the context. The screen holds two layers, the rows
 * and the reset question, which take turns.
 */
#include "game/settings/SettingsEntity.h"

#include "engine/scene/Object.h"
#include "engine/services/Vibration.h"
#include "engine/ui/Text.h"
#include "game/analytics/GameEvents.h"
#include "game/ui/UiBuilder.h"

#include <string>

namespace Game {

namespace {

constexpr UiBuilder::Style kRow{UiBuilder::Slate, UiBuilder::White, 36};
constexpr UiBuilder::Style kWarn{UiBuilder::Coral, UiBuilder::Ink, 36};
constexpr glm::vec2 kRowSize{560.0f, 100.0f};

UiRect Row(float share) {
    return {.anchor = {0.5f, share}, .size = kRowSize};
}

// Does nothing while the button is not yet created or has no label, which lets Label run before
// the screen is built.
void SetLabel(const Engine::Ref<Engine::Button>& button, const std::string& text) {
    if (Engine::Text* label = button ? UiBuilder::LabelOf(*button) : nullptr)
        label->text = text;
}

} // namespace

SettingsEntity::SettingsEntity(const Ctx& ctx)
    : _ctx(ctx)
    , _options(PlayerOptions::Load()) {
    // Runs before the buttons exist, so the saved options take effect even without a uiRoot. The
    // captions are skipped this time and filled in by CreateScreen.
    Apply();
    // Read only: nothing is written to the save until the player changes a setting.
    CreateStartButton();
    CreateScreen();
    AddUnsafe(_ctx.gameState.Subscribe([this](GameState state) {
        UiBuilder::SetShown(_startButton, state == GameState::START);
        // Leaving START by any route closes the screen, so it does not stay open over a level.
        if (state != GameState::START)
            Close();
    }));
    // The caption follows the muted value itself, so it is right whichever button flipped the
    // switch.
    AddUnsafe(_ctx.muted.Subscribe([this](bool) { Label(); }));
}

void SettingsEntity::CreateStartButton() {
    if (_ctx.uiRoot == nullptr)
        return;
    Engine::Button* button =
        UiBuilder::Button(*_ctx.uiRoot, "SettingsButton",
                          {.anchor = {0.5f, 0.79f}, .size = {170.0f, 86.0f}, .offset = {257.0f, 0.0f}},
                          "SETTINGS", {UiBuilder::Slate, UiBuilder::White, 26});
    button->GetGameObject().GetTransform().SetAsLastSibling();
    button->AddListener([this] { Open(); });
    _startButton = &button->GetGameObject();
}

void SettingsEntity::CreateScreen() {
    if (_ctx.uiRoot == nullptr)
        return;
    Engine::GameObject* screen = UiBuilder::Layer(*_ctx.uiRoot, "Settings", UiBuilder::Opaque);
    _screen = screen;
    Engine::Transform& root = screen->GetTransform();
    UiBuilder::Label(root, "Title", {.anchor = {0.5f, 0.86f}, .size = {680.0f, 110.0f}}, "SETTINGS", 64,
                     UiBuilder::White);
    Engine::GameObject* rows = UiBuilder::Layer(root, "Rows", glm::vec4(0.0f));
    _rows = rows;
    Engine::Transform& list = rows->GetTransform();
    _sound = UiBuilder::Button(list, "SoundSettingButton", Row(0.7f), "", kRow);
    _vibration = UiBuilder::Button(list, "VibrationButton", Row(0.6f), "", kRow);
    _motion = UiBuilder::Button(list, "MotionButton", Row(0.5f), "", kRow);
    Engine::Button* reset = UiBuilder::Button(list, "ResetButton", Row(0.36f), "RESET PROGRESS", kWarn);
    Engine::Button* back = UiBuilder::Button(list, "BackButton", Row(0.14f), "BACK", kRow);
    // _options has no sound flag, so there is nothing to apply or save here.
    _sound->AddListener([this] { _ctx.onSoundToggle.Notify(); });
    _vibration->AddListener([this] {
        _options.vibration = !_options.vibration;
        // Must come before the buzz below, so that the vibration service already has the new
        // setting when Vibrate is called.
        Apply();
        _options.Save();
        // A buzz says it is on.
        Engine::Vibration::Vibrate(40);
    });
    _motion->AddListener([this] {
        _options.reducedMotion = !_options.reducedMotion;
        Apply();
        _options.Save();
    });
    reset->AddListener([this] { AskReset(true); });
    back->AddListener([this] { Close(); });
    CreateConfirm(root);
    // The three switches were created with empty captions, so they need filling before the first
    // showing.
    Label();
    screen->SetActive(false);
}

void SettingsEntity::CreateConfirm(Engine::Transform& screen) {
    Engine::GameObject* confirm = UiBuilder::Layer(screen, "ConfirmReset", glm::vec4(0.0f));
    _confirm = confirm;
    Engine::Transform& root = confirm->GetTransform();
    UiBuilder::Label(
        root, "Question", {.anchor = {0.5f, 0.6f}, .size = {660.0f, 200.0f}},
        "Reset your progress?\nEvery level won and the days in a row\nare forgotten, and play starts "
        "again\nfrom level 1.",
        34, UiBuilder::White);
    Engine::Button* yes = UiBuilder::Button(root, "ConfirmButton", Row(0.42f), "RESET", kWarn);
    Engine::Button* no = UiBuilder::Button(root, "BackButton", Row(0.3f), "KEEP MY PROGRESS", kRow);
    // The question and the screen are put away before the trigger fires, so its listeners run with
    // the settings already closed. _options is left alone: a progress reset keeps vibration and
    // motion as they were.
    yes->AddListener([this] {
        AskReset(false);
        Close();
        GameEvents::Report("progress_reset");
        _ctx.onResetProgress.Notify();
    });
    no->AddListener([this] { AskReset(false); });
    confirm->SetActive(false);
}

void SettingsEntity::Open() {
    if (!Engine::Object::Exists(_screen.Get()))
        return;
    // Close hides the whole screen without taking back an open question, so each opening has to
    // return to the rows.
    AskReset(false);
    Label();
    // Repeated at each opening, since siblings may have been added under uiRoot after
    // construction.
    _screen->GetTransform().SetAsLastSibling();
    _screen->SetActive(true);
    GameEvents::Report("settings_open");
}

void SettingsEntity::Close() {
    UiBuilder::SetShown(_screen, false);
}

// Rows and question are switched together: the question's layer is made with an all-zero colour,
// so rows left shown would be visible along with it.
void SettingsEntity::AskReset(bool asking) {
    UiBuilder::SetShown(_confirm, asking);
    UiBuilder::SetShown(_rows, !asking);
}

// Does not save, which lets the constructor use it without writing; a listener that changes an
// option calls Save itself.
void SettingsEntity::Apply() {
    Engine::Vibration::SetEnabled(_options.vibration);
    PlayerOptions::SetReducedMotion(_options.reducedMotion);
    Label();
}

void SettingsEntity::Label() {
    SetLabel(_sound, _ctx.muted.Value() ? "SOUND: OFF" : "SOUND: ON");
    SetLabel(_vibration, _options.vibration ? "VIBRATION: ON" : "VIBRATION: OFF");
    SetLabel(_motion, _options.reducedMotion ? "REDUCED MOTION: ON" : "REDUCED MOTION: OFF");
}

void SettingsEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The rows, the question and their buttons were built under _screen, so these two roots cover
    // the whole interface.
    UiBuilder::Destroy(_startButton);
    UiBuilder::Destroy(_screen);
}

} // namespace Game
