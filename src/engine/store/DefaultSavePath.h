#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps its save file: $XDG_DATA_HOME/spotfight/save.db, else
// ~/.local/share/spotfight/save.db, else ./spotfight-save.db. Empty variables count as unset.
std::filesystem::path DefaultSavePath();

// Where a window's log goes: $XDG_STATE_HOME/spotfight/spotfight.log, else
// ~/.local/state/spotfight/spotfight.log, else ./spotfight.log.
std::filesystem::path DefaultLogPath();

} // namespace Engine
