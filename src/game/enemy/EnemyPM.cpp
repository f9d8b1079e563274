#include "game/enemy/EnemyPM.h"

namespace Game {

EnemyPM::EnemyPM(const Ctx& ctx)
    : _ctx(ctx) {
    _ctx.hp.SetValue(_ctx.locationSpotInfo->unitsHP);
    AddUnsafe(_ctx.onFightStart.SubscribeWithSkip(
        [this](bool isPlayerWinner, const GameData::LocationSpotInfo* spot) {
            OnFightStart(isPlayerWinner, spot);
        }));
}

// Identity, not id: only the fight on this very spot concerns this enemy.
void EnemyPM::OnFightStart(bool isPlayerWinner, const GameData::LocationSpotInfo* locationSpotInfo) {
    if (locationSpotInfo == _ctx.locationSpotInfo)
        _ctx.playFight.Notify(!isPlayerWinner);
}

} // namespace Game
