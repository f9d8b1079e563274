/*
 * Keeps a label's text equal to the hit points and deactivates the label's object on a win or a
 * lost fight. SetCtx starts the subscriptions, and nothing here activates the object again.
 */
#include "game/hpinfo/HpInfoView.h"

#include "engine/log/Log.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace Game {

void HpInfoView::SetCtx(const Ctx& ctx) {
    _ctx.emplace(ctx);
    if (!hpText)
        Engine::Log::ErrorFormat("HpInfoView on \"{0}\": \"hpText\" is not set", GetGameObject().Name());
    Engine::AddTo(_ctx->hp.Subscribe([this](int hp) { UpdateInfo(hp); }), *this);
    Engine::AddTo(_ctx->onWin.Subscribe([this] { OnWin(); }), *this);
    Engine::AddTo(
        _ctx->onFightEnd.SubscribeWithSkip(
            [this](bool isWinner, const GameData::LocationSpotInfo* spot) { OnFightEnd(isWinner, spot); }),
        *this);
}

void HpInfoView::UpdateInfo(int newHp) {
    // A missing text costs only the number: hiding works on the game object and does not need
    // hpText.
    if (hpText)
        hpText->text = std::to_string(newHp);
}

void HpInfoView::OnWin() {
    GetGameObject().SetActive(false);
}

// Every label hides at every lost fight, whichever spot it was fought on.
void HpInfoView::OnFightEnd(bool isWinner, const GameData::LocationSpotInfo* /*locationSpotInfo*/) {
    if (!isWinner)
        GetGameObject().SetActive(false);
}

} // namespace Game
