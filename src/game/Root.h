#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"

#include <memory>

namespace Game {

class RootEntity;

// The process-wide owner of the game: at most one lives at a time.
class Root final : public Vessik::Framework::BaseDisposable {
    struct Token {
        explicit Token() = default;
    };

public:
    struct Ctx {
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
    };

    // Builds the whole game and records it as the one instance; null (and nothing built) while
    // another root lives.
    static std::shared_ptr<Root> CreateRoot(const Ctx& ctx);
    static bool RootExists() { return _instance != nullptr; }

    // Only CreateRoot makes roots.
    Root(Token, const Ctx& ctx);
    ~Root() override;

    // The game built under this root (null once disposed), for the host's read-only views.
    const RootEntity* Entity() const { return IsDisposed() ? nullptr : _rootEntity.get(); }

    // Disposes the current root entity and builds the game again under this root.
    void RecreateRootEntity();

protected:
    void OnDispose() override;

private:
    void CreateRootEntity();

    const Ctx _ctx;
    std::shared_ptr<RootEntity> _rootEntity;
    // Not owning: the creator of the root holds it.
    static Root* _instance;
};

} // namespace Game
