/*
 * Creates the game's root and registers it in the runtime's application slot, which CreateRoot
 * tests to refuse a second one. Disposal and destruction both clear the slot.
 */
#include "game/Root.h"

#include "engine/core/Runtime.h"
#include "game/RootEntity.h"

namespace Game {

std::shared_ptr<Root> Root::CreateRoot(const Ctx& ctx) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (runtime.application != nullptr)
        return nullptr;
    auto root = std::make_shared<Root>(Token{}, ctx, runtime);
    // Recorded only after the constructor has built the whole game, so RootExists does not see
    // this root while that runs.
    runtime.application = root.get();
    return root;
}

bool Root::RootExists() {
    const Engine::Runtime* runtime = Engine::Runtime::Find();
    return runtime != nullptr && runtime->application != nullptr;
}

Root::Root(Token, const Ctx& ctx, Engine::Runtime& runtime)
    : _ctx(ctx)
    , _runtime(runtime) {
    CreateRootEntity();
}

Root::~Root() {
    // A root released without being disposed must not leave the runtime's root dangling.
    Release();
}

void Root::Release() {
    // Release can run twice, on disposal and on destruction; the test keeps the second run from
    // clearing a newer root's entry.
    if (_runtime.application == this)
        _runtime.application = nullptr;
}

void Root::RecreateRootEntity() {
    if (_rootEntity)
        _rootEntity->Dispose();
    CreateRootEntity();
}

void Root::CreateRootEntity() {
    _rootEntity = AddUnsafe(std::make_shared<RootEntity>(RootEntity::Ctx{
        .contentProvider = _ctx.contentProvider,
        .uiRoot = _ctx.uiRoot,
    }));
}

void Root::OnDispose() {
    Release();
}

} // namespace Game
