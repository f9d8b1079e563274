#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Reads single values from a save file without changing anything: the file is opened read-only
// (immutable when nothing but the file itself is there), so no journal, no conversion, no move,
// nothing created beside it, whatever the file holds.
class SqliteSaveReader {
public:
    struct Lookup {
        // Set when the file is a save; then `value` is the stored text, or none when the key is absent.
        bool isSave = false;
        std::optional<std::string> value;
        // Why the file is not a save, when it is not.
        std::string fault;
    };

    static Lookup Get(const std::filesystem::path& path, const std::string& key);
};

} // namespace Platform
