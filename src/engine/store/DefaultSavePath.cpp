/*
 * Builds the save and log paths from environment variables, trying the XDG variable, then HOME,
 * then the working directory. It only composes paths: no directory is created or checked.
 */
#include "engine/store/DefaultSavePath.h"

#include <cstdlib>
#include <string_view>

namespace Engine {

namespace {
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    // A string_view must not be built from a null pointer, so an unset variable becomes an empty
    // view and falls through like an empty one.
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

// $VARIABLE/spotfight/FILE, else ~/UNDER_HOME/spotfight/FILE, else ./LOCAL.
std::filesystem::path XdgPlace(const char* variable, const char* underHome, const char* file,
                               const char* local) {
    if (auto base = Variable(variable); !base.empty())
        return std::filesystem::path(base) / "spotfight" / file;
    if (auto home = Variable("HOME"); !home.empty())
        return std::filesystem::path(home) / underHome / "spotfight" / file;
    return std::filesystem::path(".") / local;
}

} // namespace

std::filesystem::path DefaultSavePath() {
    return XdgPlace("XDG_DATA_HOME", ".local/share", "save.db", "spotfight-save.db");
}

std::filesystem::path DefaultLogPath() {
    return XdgPlace("XDG_STATE_HOME", ".local/state", "spotfight.log", "spotfight.log");
}

} // namespace Engine
