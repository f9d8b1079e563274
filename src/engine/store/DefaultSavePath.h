#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps its save file: $XDG_DATA_HOME/spotfight/save.db, else
// ~/.local/share/spotfight/save.db, else ./spotfight-save.db. Empty variables count as unset.
std::filesystem::path DefaultSavePath();

} // namespace Engine
