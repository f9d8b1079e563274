/*
 * Places a copy of the road template between two spots, stretches and turns it to join them, and
 * then starts its view.
 */
#include "game/level/LocationRoadEntity.h"

#include "game/ViewFactory.h"

#include <glm/geometric.hpp>

namespace Game {

LocationRoadEntity::LocationRoadEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateView();
}

void LocationRoadEntity::CreateView() {
    _view = ViewFactory::Create<LocationRoadView>(
        _ctx.contentProvider->LocationRoadView(), {},
        {.noTemplate = "LocationRoadEntity: the content provider has no {0} template",
         .noView = "LocationRoadEntity: the {0} template carries no {0}"});
    if (!_view)
        return;
    const glm::vec3 p1 = _ctx.spot1->position;
    const glm::vec3 p2 = _ctx.spot2->position;
    Engine::Transform& transform = _view->GetTransform();
    // The midpoint of the two ends: x of 2 and 6 gives 4.
    transform.SetPosition(p1 - (p1 - p2) * 0.5f);
    // Only z is stretched, the axis that LookAt turns toward spot2.
    transform.SetLocalScale(glm::vec3(1.0f, 1.0f, glm::distance(p1, p2)));
    transform.LookAt(p2, glm::vec3(0.0f, 1.0f, 0.0f));
    // Comes last because the view reads the road's scale and position for its one-way mark and
    // arrows.
    _view->SetCtx(_ctx);
}

void LocationRoadEntity::OnDispose() {
    ViewFactory::Destroy(_view);
}

} // namespace Game
