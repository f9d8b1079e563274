#include "engine/store/DefaultSavePath.h"

#include <cstdlib>
#include <string_view>

namespace Engine {

namespace {
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}
} // namespace

std::filesystem::path DefaultSavePath() {
    if (auto dataHome = Variable("XDG_DATA_HOME"); !dataHome.empty())
        return std::filesystem::path(dataHome) / "spotfight" / "save.db";
    if (auto home = Variable("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "spotfight" / "save.db";
    return std::filesystem::path(".") / "spotfight-save.db";
}

std::filesystem::path DefaultLogPath() {
    if (auto stateHome = Variable("XDG_STATE_HOME"); !stateHome.empty())
        return std::filesystem::path(stateHome) / "spotfight" / "spotfight.log";
    if (auto home = Variable("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "state" / "spotfight" / "spotfight.log";
    return std::filesystem::path(".") / "spotfight.log";
}

} // namespace Engine
