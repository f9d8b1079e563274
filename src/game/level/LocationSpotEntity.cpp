#include "game/level/LocationSpotEntity.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/level/LocationSpotPM.h"

#include <memory>

namespace Game {

LocationSpotEntity::LocationSpotEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreatePm();
    CreateView();
}

void LocationSpotEntity::CreatePm() {
    AddUnsafe(std::make_shared<LocationSpotPM>(LocationSpotPM::Ctx{
        .onLocationSpotClick = _ctx.onLocationSpotClick,
        .onClick = onClick,
        .onFightEnd = _ctx.onFightEnd,
        .unvisitedLocationSpots = _ctx.unvisitedLocationSpots,
        .isVisited = isVisited,
        .locationSpotInfo = _ctx.locationSpotInfo,
    }));
}

void LocationSpotEntity::CreateView() {
    if (_ctx.locationSpotInfo->connectedSpotsIds.empty())
        return;
    const Engine::GameObject* spotTemplate = _ctx.contentProvider->LocationSpotView();
    if (spotTemplate == nullptr) {
        Engine::Log::Error("LocationSpotEntity: the content provider has no LocationSpotView template");
        return;
    }
    Engine::GameObject* copy = Engine::Runtime::Current().scene.Instantiate(
        *spotTemplate, _ctx.locationSpotInfo->position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _view = copy->GetComponent<LocationSpotView>();
    if (!_view) {
        Engine::Log::Error("LocationSpotEntity: the LocationSpotView template carries no LocationSpotView");
        Engine::Object::Destroy(copy);
        return;
    }
    _view->SetCtx(LocationSpotView::Ctx{.onClick = onClick, .isVisited = isVisited});
}

void LocationSpotEntity::OnDispose() {
    if (Engine::Object::Exists(_view.Get()))
        Engine::Object::Destroy(&_view->GetGameObject());
}

} // namespace Game
