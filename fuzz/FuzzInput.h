#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

// Where a save harness's input moves on from the file to the journal beside it.
inline constexpr std::string_view JournalMarker = "\n--journal--\n";

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A scratch folder of this fuzzing process, made once and removed when the process ends normally
// (it may lie in memory).
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("spotfight-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return Folder{path};
    }();
    return folder.path;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // Truncating keeps the tail of a longer earlier input out of this one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace Fuzz
