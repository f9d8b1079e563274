#include "game/level/TutorialEntity.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Game {

TutorialEntity::TutorialEntity(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(
        _ctx.onLocationSpotClick.SubscribeWithSkip([this](const GameData::LocationSpotInfo*) { Hide(); }));
    CreateView();
}

void TutorialEntity::CreateView() {
    if (_ctx.tutorialTemplate == nullptr) {
        Engine::Log::Error("TutorialEntity: the tutorial template is missing");
        return;
    }
    _view = Engine::Runtime::Current().scene.Instantiate(*_ctx.tutorialTemplate, _ctx.uiRoot);
}

void TutorialEntity::Hide() {
    if (Engine::Object::Exists(_view.Get()))
        _view->SetActive(false);
}

void TutorialEntity::OnDispose() {
    if (Engine::Object::Exists(_view.Get()))
        Engine::Object::Destroy(_view.Get());
}

} // namespace Game
