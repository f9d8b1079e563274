/*
 * Binds the shared fight effect to the kick template.
 */
#include "game/fx/FightKickFxEntity.h"

namespace Game {

FightKickFxEntity::FightKickFxEntity(const Ctx& ctx)
    : FightFxEntityBase(ctx, ctx.contentProvider->FightKickFx(), "FightKickFx") {}

} // namespace Game
