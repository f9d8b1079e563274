#pragma once

#include "engine/store/IKeyValueStore.h"
#include "platform/SaveDurability.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Platform {

// Where this platform keeps the player's save: natively the SQLite file at `file` (in memory for the run
// without one), whose commits outlive what `durability` says; in the browser, the page's localStorage
// (the file and the durability are not used there).
std::unique_ptr<Engine::IKeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& file,
                                                      SaveDurability durability = SaveDurability::PowerCut);

} // namespace Platform
