#include "game/level/LocationRoadView.h"

#include "engine/log/Log.h"
#include "engine/reactive/Observable.h"
#include "game/ViewFactory.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace Game {

namespace {

bool Lists(const GameData::LocationSpotInfo& from, const GameData::LocationSpotInfo& to) {
    return std::find(from.connectedSpotsIds.begin(), from.connectedSpotsIds.end(), to.id) !=
           from.connectedSpotsIds.end();
}

} // namespace

void LocationRoadView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    ShowDirection();
    Engine::AddTo(_ctx->playerState.Subscribe([this](PlayerState state) { OnLocationSpotClick(state); }),
                  *this);
    Engine::AddTo(
        _ctx->onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot spot) { OnFightEnd(isWinner, spot); }),
        *this);
    CreateArrowsAtStart();
}

// Only presentation: the fighter may move along a road from the end whose own list names the other
// end, so a road listed by one end alone shows which way it goes.
void LocationRoadView::ShowDirection() {
    if (!oneWayMark)
        return;
    const bool forward = Lists(*_ctx->spot1, *_ctx->spot2);
    const bool backward = Lists(*_ctx->spot2, *_ctx->spot1);
    oneWayMark->SetActive(forward != backward);
    if (backward && !forward) {
        Engine::Transform& mark = oneWayMark->GetTransform();
        mark.SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) * mark.LocalRotation());
    }
}

void LocationRoadView::OnDestroyed() {
    DestroyArrows();
}

void LocationRoadView::CreateArrowsAtStart() {
    const int spawnId = _ctx->levelInfo->spawnSpot.id;
    if (spawnId == _ctx->spot1->id)
        CreateArrows(_ctx->spot1, _ctx->spot2);
    if (spawnId == _ctx->spot2->id)
        CreateArrows(_ctx->spot2, _ctx->spot1);
}

void LocationRoadView::OnLocationSpotClick(PlayerState playerState) {
    if (playerState == PlayerState::TRANSITION)
        DestroyArrows();
}

void LocationRoadView::OnFightEnd(bool isWinner, Spot spot) {
    if (!isWinner)
        return;
    DestroyArrows();
    if (spot != _ctx->spot1 && spot != _ctx->spot2)
        return;
    if (!_ctx->unvisitedLocationSpots.Contains(_ctx->spot1) &&
        !_ctx->unvisitedLocationSpots.Contains(_ctx->spot2))
        return;
    Engine::Log::WarningFormat("CreateArrows: {0}", spot->id);
    if (spot == _ctx->spot1)
        CreateArrows(_ctx->spot1, _ctx->spot2);
    if (spot == _ctx->spot2)
        CreateArrows(_ctx->spot2, _ctx->spot1);
}

void LocationRoadView::CreateArrows(Spot /*locationSpotInfo*/, Spot locationSpot2) {
    const Engine::GameObject* arrowsTemplate = _ctx->contentProvider->LocationArrows();
    // A road whose two ends are the same spot would ask twice; it keeps one copy.
    if (arrowsTemplate != nullptr)
        DestroyArrows();
    Engine::GameObject* arrows = ViewFactory::Copy(
        arrowsTemplate, {}, "LocationRoadView: the content provider has no LocationArrows template");
    if (arrows == nullptr)
        return;
    _arrows = arrows;
    arrows->GetTransform().SetPosition(GetTransform().Position());
    arrows->GetTransform().LookAt(locationSpot2->position);
}

void LocationRoadView::DestroyArrows() {
    if (Engine::Object::Exists(_arrows.Get()))
        Engine::Object::Destroy(_arrows.Get());
    _arrows.Reset();
}

} // namespace Game
