#pragma once

#include "host/script/ScriptCommand.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    // "FILE:LINE: what is wrong", one per bad line; the script is run only when this is empty.
    std::vector<std::string> errors;
};

// One command a line; blank lines and lines starting with '#' are ignored:
//   wait SECONDS | frames N | tap spot ID | tap X Y | press start|continue|restart | pause | resume | dump |
//   quit
ParsedScript ParseScript(std::string_view text, const std::string& fileName);
// A script file larger than this, or one that is not a regular file, is refused unread.
inline constexpr std::size_t MaxScriptBytes = 1024 * 1024;
ParsedScript ParseScriptFile(const std::filesystem::path& path);

} // namespace Host
