/*
 * Keeps one muted value in step with the save, the sound service and the switch on screen. The
 * saved choice is loaded before the view is built, and a press of the switch comes back through
 * the trigger to Toggle.
 */
#include "game/sound/SoundEntity.h"

#include "engine/services/SoundService.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ViewFactory.h"
#include "game/ui/SoundButtonUIView.h"

namespace Game {

namespace {
void RaiseButton() {
    Engine::SoundService::Current().Raise(Engine::SoundEvent::Button);
}
} // namespace

SoundEntity::SoundEntity(const Ctx& ctx)
    : _ctx(ctx) {
    // Any saved text other than "1" counts as not muted.
    _muted.SetValue(Engine::PlayerPrefs::GetString(MutedKey) == "1");
    Engine::SoundService::Current().SetMuted(_muted.Value());
    for (const auto* trigger : {&_ctx.onStartCalled, &_ctx.onContinueCalled, &_ctx.onRestartCalled})
        AddUnsafe(trigger->Subscribe(RaiseButton));
    AddUnsafe(_onSoundToggle.Subscribe([this] { Toggle(); }));
    CreateView();
}

void SoundEntity::CreateView() {
    // A pack without the switch plays with the saved choice.
    if (_ctx.contentProvider->UI().SoundButtonUIView() == nullptr)
        return;
    SoundButtonUIView* view = ViewFactory::CreateScreen<SoundButtonUIView>(
        _ctx.contentProvider->UI().SoundButtonUIView(), _ctx.uiRoot);
    if (view == nullptr)
        return;
    _view = view;
    // The view receives references to this entity's own _muted and _onSoundToggle, so it must not
    // be used once the entity is gone.
    view->SetCtx(SoundButtonUIView::Ctx{
        .gameState = _ctx.gameState, .muted = _muted, .onSoundToggle = _onSoundToggle});
}

void SoundEntity::Toggle() {
    _muted.SetValue(!_muted.Value());
    Engine::PlayerPrefs::SetString(MutedKey, _muted.Value() ? "1" : "0");
    Engine::PlayerPrefs::Save();
    // The service learns the new state before the button sound is raised; the other way round,
    // unmuting would raise it while still muted.
    Engine::SoundService::Current().SetMuted(_muted.Value());
    RaiseButton();
}

void SoundEntity::OnDispose() {
    BaseDisposable::OnDispose();
    ViewFactory::Destroy(_view);
}

} // namespace Game
