/*
 * Guards the single game instance and builds the entity tree below it. The static pointer is set
 * only after construction succeeds and is cleared on disposal or destruction, so a new root can
 * follow a disposed one even while someone still holds it.
 */
#include "game/Root.h"

#include "game/RootEntity.h"

namespace Game {

Root* Root::_instance = nullptr;

std::shared_ptr<Root> Root::CreateRoot(const Ctx& ctx) {
    if (_instance != nullptr)
        return nullptr;
    auto root = std::make_shared<Root>(Token{}, ctx);
    _instance = root.get();
    return root;
}

Root::Root(Token, const Ctx& ctx)
    : _ctx(ctx) {
    CreateRootEntity();
}

Root::~Root() {
    // A root released without being disposed must not leave the instance dangling.
    if (_instance == this)
        _instance = nullptr;
}

void Root::RecreateRootEntity() {
    // The old game is disposed first, so the new one is not built beside a running one.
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
    if (_instance == this)
        _instance = nullptr;
}

} // namespace Game
