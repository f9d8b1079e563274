/*
 * Builds the game entity as part of its own construction, handing down the content provider and
 * interface root it was given.
 */
#include "game/RootEntity.h"

#include "game/GameEntity.h"

#include <memory>

namespace Game {

RootEntity::RootEntity(const Ctx& ctx)
    : _ctx(ctx) {
    CreateGameEntity();
}

void RootEntity::CreateGameEntity() {
    _gameEntity = AddUnsafe(std::make_shared<GameEntity>(GameEntity::Ctx{
        .contentProvider = _ctx.contentProvider,
        .uiRoot = _ctx.uiRoot,
    }));
}

} // namespace Game
