/*
 * Builds one cell of the board and joins its two halves through members it owns: a tap goes from
 * the view through onClick to the PM, and the visited flag comes back from the PM through
 * isVisited to the view.
 */
#include "game/level/LocationSpotEntity.h"

#include "game/ViewFactory.h"
#include "game/level/LocationSpotPM.h"

#include <memory>

namespace Game {

LocationSpotEntity::LocationSpotEntity(const Ctx& ctx)
    : _ctx(ctx) {
    // The PM goes first, so a spot already visited at the start has its flag set before the view
    // subscribes to it.
    CreatePm();
    CreateView();
}

void LocationSpotEntity::CreatePm() {
    AddUnsafe(std::make_shared<LocationSpotPM>(LocationSpotPM::Ctx{
        .onLocationSpotClick = _ctx.onLocationSpotClick,
        .onClick = onClick,
        .fightEnds = _ctx.fightEnds,
        .visitedAtStart = _ctx.visitedAtStart,
        .isVisited = isVisited,
        .locationSpotInfo = _ctx.locationSpotInfo,
    }));
}

void LocationSpotEntity::CreateView() {
    // An empty cell keeps its PM but leaves _view null, so View() returns null for it.
    if (_ctx.locationSpotInfo->IsEmptyCell())
        return;
    _view = ViewFactory::Create<LocationSpotView>(
        _ctx.contentProvider->LocationSpotView(), ViewPlacement::At(_ctx.locationSpotInfo->position),
        {.noTemplate = "LocationSpotEntity: the content provider has no {0} template",
         .noView = "LocationSpotEntity: the {0} template carries no {0}"});
    if (!_view)
        return;
    _view->SetCtx(LocationSpotView::Ctx{.onClick = onClick,
                                        .isVisited = isVisited,
                                        .tapAnswers = _ctx.tapAnswers,
                                        .spot = _ctx.locationSpotInfo});
}

void LocationSpotEntity::OnDispose() {
    ViewFactory::Destroy(_view);
}

} // namespace Game
