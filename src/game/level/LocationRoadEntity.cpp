#include "game/level/LocationRoadEntity.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <glm/geometric.hpp>

namespace Game {

LocationRoadEntity::LocationRoadEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void LocationRoadEntity::CreateView() {
    const Engine::GameObject* roadTemplate = _ctx.contentProvider->LocationRoadView();
    if (roadTemplate == nullptr) {
        Engine::Log::Error("LocationRoadEntity: the content provider has no LocationRoadView template");
        return;
    }
    Engine::GameObject* copy = Engine::Runtime::Current().scene.Instantiate(*roadTemplate);
    _view = copy->GetComponent<LocationRoadView>();
    const glm::vec3 p1 = _ctx.spot1->position;
    const glm::vec3 p2 = _ctx.spot2->position;
    Engine::Transform& transform = copy->GetTransform();
    transform.SetPosition(p1 - (p1 - p2) * 0.5f);
    transform.SetLocalScale(glm::vec3(1.0f, 1.0f, glm::distance(p1, p2)));
    transform.LookAt(p2, glm::vec3(0.0f, 1.0f, 0.0f));
    if (!_view) {
        Engine::Log::Error("LocationRoadEntity: the LocationRoadView template carries no LocationRoadView");
        Engine::Object::Destroy(copy);
        return;
    }
    _view->SetCtx(_ctx);
}

void LocationRoadEntity::OnDispose() {
    if (Engine::Object::Exists(_view.Get()))
        Engine::Object::Destroy(&_view->GetGameObject());
}

} // namespace Game
