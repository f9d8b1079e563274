/*
 * Reads a file in 16 KB chunks into one string, in binary mode so that no bytes are translated.
 */
#include "engine/io/FileText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Engine {

std::optional<std::string> FileText::Read(const std::filesystem::path& file, std::string& error) {
    // The deleter closes the file on every return and is not run for a null handle.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        bytes.append(buffer, read);
    // fread returns 0 at the end and on failure alike; only ferror tells them apart.
    if (std::ferror(in.get())) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

} // namespace Engine
