#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Cli {

// The files that ship with the executable, found from where the executable itself is: installed,
// under ../share/ beside its folder (/usr/bin/spotfight reads /usr/share/spotfight/content); run from
// a build, in the build tree (icons) and the source tree it was built from (content).
class BundledFiles {
public:
    // The folder holding the running executable (empty when the system does not say).
    static std::filesystem::path ExecutableDir();

    // The places the bundled content pack is looked for, in order.
    static std::vector<std::filesystem::path> ContentCandidates();
    // The first of them that holds a content.json; none when no place does.
    static std::optional<std::filesystem::path> ContentDir();
    // ContentDir(), else the installed place (so that a message names where the pack belongs).
    static std::filesystem::path ContentDirOrInstalled();
    // "A, B or C": the places looked in, for messages.
    static std::string ContentCandidatesText();

    // The game's icon at `size` pixels (a hicolor theme size) as a PNG file; none when it was not made.
    static std::optional<std::filesystem::path> IconFile(int size);
};

} // namespace Cli
