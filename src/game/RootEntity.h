#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"

namespace Game {

// Sits between the root and the game composition; it owns the game entity through its disposal list.
class RootEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
    };

    explicit RootEntity(const Ctx& ctx);

private:
    void CreateGameEntity();

    const Ctx _ctx;
};

} // namespace Game
