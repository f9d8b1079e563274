/*
 * Climbs from the wanted folder to the nearest existing one, then creates what was missing on the
 * way back down.
 */
#include "platform/native/PrivateFolder.h"

#include <vector>

namespace Platform {

namespace fs = std::filesystem;

bool PrivateFolder::Create(const fs::path& folder, std::error_code& error) {
    error.clear();
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        // A root is its own parent, so without this stop the climb would never end.
        if (at == at.parent_path())
            break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        fs::create_directory(*at, error);
        if (!error)
            fs::permissions(*at, fs::perms::owner_all, fs::perm_options::replace, error);
        if (error)
            return false;
    }
    return fs::is_directory(folder, error);
}

} // namespace Platform
