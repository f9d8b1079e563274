/*
 * Finds the files that ship with the program by looking in places worked out from where the
 * running executable lies. Each lookup builds an ordered list of directories and takes the first
 * that holds a known file, so order is priority. Nothing is cached: a repeated call looks at the
 * disk again.
 */
#include "cli/BundledFiles.h"

namespace Cli {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> FirstHolding(const std::vector<fs::path>& places, const fs::path& file) {
    for (const fs::path& place : places) {
        std::error_code error;
        // The error_code form does not throw, so a missing or unreadable place just counts as not
        // holding the file.
        if (fs::is_regular_file(place / file, error))
            return place;
    }
    return std::nullopt;
}

fs::path InstalledShare() {
    const fs::path dir = BundledFiles::ExecutableDir();
    // An executable in /usr/bin gives /usr/share; an empty path means its location is unknown.
    return dir.empty() ? fs::path() : dir.parent_path() / "share";
}

} // namespace

fs::path BundledFiles::ExecutableDir() {
    std::error_code error;
    const fs::path exe = fs::canonical("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

std::vector<fs::path> BundledFiles::ContentCandidates() {
    std::vector<fs::path> places;
    if (const fs::path share = InstalledShare(); !share.empty())
        places.push_back(share / "spotfight" / "content");
#ifdef SPOTFIGHT_SOURCE_CONTENT_DIR
    places.emplace_back(SPOTFIGHT_SOURCE_CONTENT_DIR);
#endif
    // Where the system does not say where the executable is, a packaged build looks where it installs.
    if (places.empty())
        places.emplace_back("/usr/share/spotfight/content");
    // Never empty here, which ContentDirOrInstalled needs for front().
    return places;
}

std::optional<fs::path> BundledFiles::ContentDir() {
    return FirstHolding(ContentCandidates(), "content.json");
}

fs::path BundledFiles::ContentDirOrInstalled() {
    // With content.json found nowhere, this is the first candidate, a directory that may not
    // exist.
    return ContentDir().value_or(ContentCandidates().front());
}

std::string BundledFiles::ContentCandidatesText() {
    const std::vector<fs::path> places = ContentCandidates();
    std::string text;
    // Two places read "a or b".
    for (std::size_t i = 0; i < places.size(); ++i)
        text += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i].string();
    return text;
}

std::optional<fs::path> BundledFiles::IconFile(int size) {
    const std::string theme = std::to_string(size) + "x" + std::to_string(size);
    const fs::path file = fs::path(theme) / "apps" / "spotfight.png";
    std::vector<fs::path> places;
    if (const fs::path share = InstalledShare(); !share.empty())
        places.push_back(share / "icons" / "hicolor");
    places.push_back(ExecutableDir() / "icons" / "hicolor");
    if (const auto place = FirstHolding(places, file))
        return *place / file;
    return std::nullopt;
}

} // namespace Cli
