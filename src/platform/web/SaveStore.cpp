/*
 * Opens the web build's save store, which is localStorage whatever path is given.
 */
#include "platform/SaveStore.h"

#include "platform/web/LocalStorageKeyValueStore.h"

namespace Platform {

std::unique_ptr<Engine::IKeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>&) {
    return std::make_unique<LocalStorageKeyValueStore>();
}

} // namespace Platform
