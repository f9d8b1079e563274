#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"

#include <memory>

namespace Game {

class GameEntity;

// Sits between the root and the game composition; it owns the game entity through its disposal list.
class RootEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
    };

    explicit RootEntity(const Ctx& ctx);

    // The running game, for the host's read-only views.
    const GameEntity* Game() const { return _gameEntity.get(); }

private:
    void CreateGameEntity();

    const Ctx _ctx;
    std::shared_ptr<GameEntity> _gameEntity;
};

} // namespace Game
