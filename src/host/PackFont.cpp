/*
 * Picks a pack's font file by scanning its fonts folder, then the fallback pack's if the first
 * scan finds nothing.
 */
#include "host/PackFont.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace Host {

namespace fs = std::filesystem;

namespace {

fs::path FirstFont(const fs::path& contentDir) {
    std::vector<fs::path> fonts;
    std::error_code code;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(contentDir / "fonts", code)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(code) && (extension == ".ttf" || extension == ".otf"))
            fonts.push_back(entry.path());
    }
    // Directory order is unspecified, so the smallest path makes the choice repeatable.
    return fonts.empty() ? fs::path() : *std::min_element(fonts.begin(), fonts.end());
}

} // namespace

fs::path PackFont(const fs::path& contentDir, const fs::path& fallbackContentDir) {
    fs::path font = FirstFont(contentDir);
    if (font.empty() && !fallbackContentDir.empty())
        font = FirstFont(fallbackContentDir);
    return font;
}

} // namespace Host
