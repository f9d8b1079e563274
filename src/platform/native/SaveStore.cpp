/*
 * Chooses the store behind the save: with a path, an SQLite store given the durability; without
 * one, a memory store that ignores it.
 */
#include "platform/SaveStore.h"

#include "engine/store/MemoryKeyValueStore.h"
#include "platform/native/SqliteKeyValueStore.h"

namespace Platform {

std::unique_ptr<Engine::IKeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& file,
                                                      SaveDurability durability) {
    if (file)
        return std::make_unique<SqliteKeyValueStore>(*file, durability);
    return std::make_unique<Engine::MemoryKeyValueStore>();
}

} // namespace Platform
