/*
 * Binds the shared fight effect to the blood template.
 */
#include "game/fx/FightBloodFxEntity.h"

namespace Game {

FightBloodFxEntity::FightBloodFxEntity(const Ctx& ctx)
    : FightFxEntityBase(ctx, ctx.contentProvider->FightBloodFx(), "FightBloodFx") {}

} // namespace Game
