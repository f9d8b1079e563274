#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// A whole file's bytes, read with the C library (the iostreams would double the size of the web build
// for this alone).
class FileText {
public:
    // The file's bytes; none when it cannot be opened or read, with the system's reason in `error`.
    static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error);
};

} // namespace Engine
