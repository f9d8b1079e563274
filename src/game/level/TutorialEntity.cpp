/*
 * Lays a copy of the tutorial template under the UI root and hides it on a tap that finds the
 * fighter with a target.
 */
#include "game/level/TutorialEntity.h"

#include "game/ViewFactory.h"

namespace Game {

TutorialEntity::TutorialEntity(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onLocationSpotClick.SubscribeWithSkip([this](const GameData::LocationSpotInfo*) {
        if (_ctx.targetLocationSpot.Value() != nullptr)
            Hide();
    }));
    CreateView();
}

void TutorialEntity::CreateView() {
    _view = ViewFactory::Copy(_ctx.tutorialTemplate, ViewPlacement::Under(_ctx.uiRoot),
                              "TutorialEntity: the tutorial template is missing");
}

// Hiding only deactivates the copy, so later taps may repeat it; OnDispose destroys it.
void TutorialEntity::Hide() {
    if (Engine::Object::Exists(_view.Get()))
        _view->SetActive(false);
}

void TutorialEntity::OnDispose() {
    if (Engine::Object::Exists(_view.Get()))
        Engine::Object::Destroy(_view.Get());
}

} // namespace Game
