#pragma once

#include "game/fx/FightFxEntityBase.h"

namespace Game {

// The blood effect of every fight (template FightBloodFx).
class FightBloodFxEntity final : public FightFxEntityBase {
public:
    using Ctx = FightFxEntityBase::Ctx;

    explicit FightBloodFxEntity(const Ctx& ctx);
};

} // namespace Game
