/*
 * Loads a whole file into memory under a byte limit and answers with either its text or a fault.
 * The path is judged by its status, then by its reported size, and only then opened and read in
 * chunks, with the limit checked again on the bytes that arrive.
 */
#include "engine/core/BoundedFileReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace Engine {

namespace {

// Whole multiples of a MiB are given in MiB: 4194304 becomes "4 MiB", 1000 stays "1000 bytes".
std::string SizeText(std::size_t bytes) {
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes) + " bytes";
}

BoundedFileReader::Result Refuse(std::string fault) {
    return BoundedFileReader::Result{std::nullopt, std::move(fault)};
}

} // namespace

std::string BoundedFileReader::WhyNotAFile(const std::filesystem::path& path) {
    std::error_code error;
    // This follows symbolic links, so a link is judged by what it points to.
    const auto status = std::filesystem::status(path, error);
    if (error)
        return "cannot open the file: " + error.message();
    if (std::filesystem::is_directory(status))
        return "is a folder, not a file";
    if (!std::filesystem::is_regular_file(status))
        return "is not a regular file (a device, pipe or socket)";
    return "";
}

BoundedFileReader::Result BoundedFileReader::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    if (std::string fault = WhyNotAFile(path); !fault.empty())
        return Refuse(std::move(fault));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::string tooLarge = "is larger than the limit of " + SizeText(maxBytes);
    // A failed size query is no refusal, as the loop below holds the limit by itself.
    if (!error && size > maxBytes)
        return Refuse(tooLarge);

    // The C library rather than the iostreams, which would double the size of the web build.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in)
        return Refuse(std::string("cannot open the file: ") + std::strerror(errno));
    // Read until the end, which a file that grew since it was measured may put past the limit.
    std::string text;
    text.reserve(static_cast<std::size_t>(error ? 0 : size));
    char chunk[16384];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        text.append(chunk, read);
        // At most one chunk beyond the limit is ever held; a file of exactly maxBytes passes.
        if (text.size() > maxBytes)
            return Refuse(tooLarge);
    }
    // fread gives 0 both at the end and on an error; without this check a partial text would pass
    // as whole.
    if (std::ferror(in.get()))
        return Refuse("cannot read the file");
    return Result{std::move(text), {}};
}

} // namespace Engine
