#pragma once

#include "engine/store/IKeyValueStore.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Platform {

// Where this platform keeps the player's save: natively the SQLite file at `file` (in memory for the run
// without one); in the browser, the page's localStorage (the file is not used there).
std::unique_ptr<Engine::IKeyValueStore> OpenSaveStore(const std::optional<std::filesystem::path>& file);

} // namespace Platform
