#include "game/level/LocationRoadView.h"

#include "engine/log/Log.h"
#include "engine/reactive/Observable.h"
#include "game/ViewFactory.h"

#include <glm/gtc/constants.hpp>

namespace Game {

void LocationRoadView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    ShowDirection();
    for (const Spot end : {_ctx->spot1, _ctx->spot2}) {
        Engine::AddTo(
            _ctx->fightEnds.Subscribe(end, [this, end](bool isWinner) { OnFightEnd(isWinner, end); }), *this);
        if (_ctx->spot2 == _ctx->spot1)
            break;
    }
    CreateArrowsAtStart();
}

// Only presentation: the fighter may move along a road from the end whose own list names the other
// end, so a road listed by one end alone shows which way it goes.
void LocationRoadView::ShowDirection() {
    if (!oneWayMark)
        return;
    const bool forward = _ctx->spot1->Lists(_ctx->spot2->id);
    const bool backward = _ctx->spot2->Lists(_ctx->spot1->id);
    Engine::GameObject& road = GetGameObject();
    oneWayMark.SetActive(road, forward != backward);
    // The road is stretched along its length; the mark keeps its authored size in world units.
    const float length = GetTransform().LocalScale().z;
    if (length > 1e-4f)
        oneWayMark.SetLocalScale(road, oneWayMark.LocalScale(road) * glm::vec3(1.0f, 1.0f, 1.0f / length));
    if (backward && !forward)
        oneWayMark.SetLocalRotation(road, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) *
                                              oneWayMark.LocalRotation(road));
}

void LocationRoadView::OnDestroyed() {
    DestroyArrows();
}

// Arrows show moves the rules accept: from the fighter's spot along a road its own list names.
void LocationRoadView::CreateArrowsAtStart() {
    if (_ctx->resumedAt != nullptr) {
        CreateArrowsAtResume(_ctx->resumedAt);
        return;
    }
    const int spawnId = _ctx->levelInfo->spawnSpot.id;
    if (spawnId == _ctx->spot1->id && _ctx->spot1->Lists(_ctx->spot2->id))
        CreateArrows(_ctx->spot1, _ctx->spot2);
    if (spawnId == _ctx->spot2->id && _ctx->spot2->Lists(_ctx->spot1->id))
        CreateArrows(_ctx->spot2, _ctx->spot1);
}

// As after the won fight that left the fighter there: toward unvisited ends only.
void LocationRoadView::CreateArrowsAtResume(Spot fighterSpot) {
    if (fighterSpot != _ctx->spot1 && fighterSpot != _ctx->spot2)
        return;
    const Spot other = fighterSpot == _ctx->spot1 ? _ctx->spot2 : _ctx->spot1;
    if (_ctx->unvisitedLocationSpots.Contains(other) && fighterSpot->Lists(other->id))
        CreateArrows(fighterSpot, other);
}

void LocationRoadView::OnLocationSpotClick(PlayerState playerState) {
    if (playerState == PlayerState::TRANSITION)
        DestroyArrows();
}

void LocationRoadView::OnFightEndElsewhere(bool isWinner) {
    if (isWinner)
        DestroyArrows();
}

// A fight on one of this road's ends.
void LocationRoadView::OnFightEnd(bool isWinner, Spot spot) {
    if (!isWinner)
        return;
    DestroyArrows();
    const Spot other = spot == _ctx->spot1 ? _ctx->spot2 : _ctx->spot1;
    if (!_ctx->unvisitedLocationSpots.Contains(other) || !spot->Lists(other->id))
        return;
    Engine::Log::WarningFormat("CreateArrows: {0}", spot->id);
    CreateArrows(spot, other);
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
    _leaving = Engine::AddTo(
        _ctx->playerState.SubscribeSkipCurrent([this](PlayerState state) { OnLocationSpotClick(state); }),
        *this);
    _wonElsewhere = Engine::AddTo(
        _ctx->onFightEnd.SubscribeWithSkip([this](bool isWinner, Spot) { OnFightEndElsewhere(isWinner); }),
        *this);
    arrows->GetTransform().SetPosition(GetTransform().Position());
    arrows->GetTransform().LookAt(locationSpot2->position);
}

void LocationRoadView::DestroyArrows() {
    if (Engine::Object::Exists(_arrows.Get()))
        Engine::Object::Destroy(_arrows.Get());
    _arrows.Reset();
    for (Engine::DisposableHandle* handle : {&_leaving, &_wonElsewhere})
        if (*handle) {
            (*handle)->Dispose();
            handle->reset();
        }
}

} // namespace Game
