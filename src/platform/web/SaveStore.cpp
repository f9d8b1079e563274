/*
 * Opens the web build's save store on the browser's localStorage; the path and durability asked
 * for are ignored.
 */
#include "platform/SaveStore.h"

#include "platform/web/LocalStorageKeyValueStore.h"

namespace Platform {

std::unique_ptr<Engine::IKeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>&,
                                                      SaveDurability) {
    return std::make_unique<LocalStorageKeyValueStore>();
}

} // namespace Platform
