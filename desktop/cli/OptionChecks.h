#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Cli {

// Checks of option values that CLI11 runs while it parses, so that a bad value is refused with a
// message naming the option before the command prints or opens anything.
class OptionChecks {
public:
    // "WxH" in pixels, each side 64 to 8192.
    static bool ParseSize(const std::string& text, int& width, int& height);
    // A decimal whole number that fits in 64 bits, no sign.
    static std::optional<std::uint64_t> ParseSeed(const std::string& text);

    static CLI::Validator Size();
    static CLI::Validator Seed();
    // A file that is there and is a regular file (not a folder, a pipe or a device).
    static CLI::Validator ReadableFile();
    // A file that can be written: an existing file (or device) with write permission, or a new name in
    // a folder that is there and writable. "-" (standard output) passes when `dashIsStdout`.
    static CLI::Validator WritableFile(bool dashIsStdout = false);
};

} // namespace Cli
