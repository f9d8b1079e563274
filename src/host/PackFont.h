#pragma once

#include <filesystem>

namespace Host {

// The font a content pack draws its texts with: the first TrueType or OpenType file of its fonts
// folder, by name; else the fallback pack's; empty when neither has one.
std::filesystem::path PackFont(const std::filesystem::path& contentDir,
                               const std::filesystem::path& fallbackContentDir = {});

} // namespace Host
