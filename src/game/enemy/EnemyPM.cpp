/*
 * Copies the spot's hit points into the shared value once, then passes each fight result on
 * inverted: a player's win (true) reaches playFight as false, the enemy's loss.
 */
#include "game/enemy/EnemyPM.h"

namespace Game {

EnemyPM::EnemyPM(const Ctx& ctx)
    : _ctx(ctx) {
    _ctx.hp.SetValue(_ctx.locationSpotInfo->unitsHP);
    AddUnsafe(_ctx.fightStarts.Subscribe(_ctx.locationSpotInfo,
                                         [this](bool isPlayerWinner) { OnFightStart(isPlayerWinner); }));
}

void EnemyPM::OnFightStart(bool isPlayerWinner) {
    _ctx.playFight.Notify(!isPlayerWinner);
}

} // namespace Game
