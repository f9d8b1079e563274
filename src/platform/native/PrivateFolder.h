#pragma once

#include <filesystem>
#include <system_error>

namespace Platform {

// Folders for the player's own files (the save, the window's log): each folder that has to be made is
// made readable by its owner only (0700), as the XDG base directory rules ask; folders that are there
// already keep their permissions.
class PrivateFolder {
public:
    // Makes `folder` and any missing folder above it; false with the reason in `error`.
    static bool Create(const std::filesystem::path& folder, std::error_code& error);
};

} // namespace Platform
