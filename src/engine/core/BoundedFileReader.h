#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// Reads a whole input file, refusing what is not a regular file (a folder, a pipe, a device) before
// opening it, and any file larger than a stated size, so that no input can block a reader or make it
// read without end.
class BoundedFileReader {
public:
    struct Result {
        std::optional<std::string> text;
        // Why there is no text, e.g. "is a folder, not a file".
        std::string fault;
    };

    static Result Read(const std::filesystem::path& path, std::size_t maxBytes);
    // Why `path` is not a regular file that can be looked at ("is a folder, not a file"), or empty.
    static std::string WhyNotAFile(const std::filesystem::path& path);
};

} // namespace Engine
