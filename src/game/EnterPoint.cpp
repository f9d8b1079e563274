/*
 * Builds the game root from the two pointers that Configure stores, so Configure has to run before
 * Start, and disposes that root on destruction.
 */
#include "game/EnterPoint.h"

#include "engine/log/Log.h"
#include "game/Root.h"

namespace Game {

EnterPoint::EnterPoint() = default;

EnterPoint::~EnterPoint() = default;

void EnterPoint::Configure(const GameData::ContentProvider* contentProvider, Engine::Transform* uiRoot) {
    _contentProvider = contentProvider;
    _uiRoot = uiRoot;
}

void EnterPoint::Start() {
    if (_contentProvider == nullptr) {
        Engine::Log::Error(
            "EnterPoint: no content provider was configured before start; the game is not built");
        return;
    }
    _root = Root::CreateRoot(Root::Ctx{.contentProvider = _contentProvider, .uiRoot = _uiRoot});
}

void EnterPoint::OnDestroyed() {
    // Null when Start returned early, in which case there is nothing to dispose.
    if (_root) {
        _root->Dispose();
        _root.reset();
    }
}

} // namespace Game
