#include "game/level/LocationSpotView.h"

#include "engine/core/Runtime.h"
#include "engine/reactive/Observable.h"

namespace Game {

void LocationSpotView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    if (!_listening) {
        Engine::Runtime::Current().picking.Listen(GetTransform(), *this);
        _listening = true;
    }
    Engine::AddTo(_ctx->isVisited.Subscribe([this](bool isVisited) { SetVisited(isVisited); }), *this);
}

void LocationSpotView::OnPicked() {
    _ctx->onClick.Notify();
}

void LocationSpotView::OnDestroyed() {
    if (_listening && Engine::Runtime::Exists())
        Engine::Runtime::Current().picking.StopListening(GetTransform());
    _listening = false;
}

void LocationSpotView::SetVisited(bool isVisited) {
    if (Engine::Object::Exists(_visitedMark.Get()))
        _visitedMark->SetActive(isVisited);
}

} // namespace Game
