#pragma once

#include "game/fx/FightFxEntityBase.h"

namespace Game {

// The kick effect of every fight (template FightKickFx).
class FightKickFxEntity final : public FightFxEntityBase {
public:
    using Ctx = FightFxEntityBase::Ctx;

    explicit FightKickFxEntity(const Ctx& ctx);
};

} // namespace Game
