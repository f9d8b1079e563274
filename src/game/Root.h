#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"

#include <memory>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Game {

class RootEntity;

// The owner of the game: at most one lives on a runtime (Runtime::application) at a time.
class Root final : public Vessik::Framework::BaseDisposable {
    struct Token {
        explicit Token() = default;
    };

public:
    struct Ctx {
        const GameData::ContentProvider* contentProvider;
        Engine::Transform* uiRoot;
    };

    // Builds the whole game on the current runtime and records it as the runtime's one root; null
    // (and nothing built) while another root lives on it.
    static std::shared_ptr<Root> CreateRoot(const Ctx& ctx);
    // Whether a root lives on the current runtime.
    static bool RootExists();

    // Only CreateRoot makes roots.
    Root(Token, const Ctx& ctx, Engine::Runtime& runtime);
    ~Root() override;

    // The game built under this root (null once disposed), for the host's read-only views.
    const RootEntity* Entity() const { return IsDisposed() ? nullptr : _rootEntity.get(); }

    // Disposes the current root entity and builds the game again under this root.
    void RecreateRootEntity();

protected:
    void OnDispose() override;

private:
    void CreateRootEntity();
    void Release();

    const Ctx _ctx;
    Engine::Runtime& _runtime;
    std::shared_ptr<RootEntity> _rootEntity;
};

} // namespace Game
