/*
 * Parses sizes and seeds and wraps them, with two file checks, as CLI11 validators. A validator
 * returns an empty string to accept a value or the reason to refuse it, and leaves the text
 * unchanged. ParseSize and ParseSeed are public because PlayCommand calls them again to get the
 * numbers, which keeps check and use on one rule. The file checks create nothing, so opening can
 * still fail later and has to be tested there.
 */
#include "cli/OptionChecks.h"

#include "engine/core/BoundedFileReader.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// Both bounds are inclusive. PlayCommand's own --size message spells them out as literals and must
// change with them.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

bool ParseSide(std::string_view text, int& side) {
    // Parsing stops at the first character that is no digit, so comparing the end refuses "720px".
    // By then side already holds 720: it means something only when the result is true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc() && end == text.data() + text.size() && side >= kMinSide && side <= kMaxSide;
}

// Why `path` cannot be written, or empty when it can.
std::string WhyNotWritable(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return "\"" + path.string() + "\" is a folder";
        return ::access(path.c_str(), W_OK) == 0 ? "" : "\"" + path.string() + "\" is not writable";
    }
    // A bare name such as "game.log" has an empty parent path, which stands for the current
    // folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error))
        return "there is no folder \"" + folder.string() + "\"";
    // Creating a file in a folder takes search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder \"" + folder.string() + "\" is not writable";
    return "";
}

} // namespace

bool OptionChecks::ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    const std::string_view view(text);
    // "720x1280" splits at index 3 into "720" and "1280". "720x" leaves an empty height and
    // "64x64x64" leaves "64x64"; ParseSide refuses both.
    return ParseSide(view.substr(0, x), width) && ParseSide(view.substr(x + 1), height);
}

std::optional<std::uint64_t> OptionChecks::ParseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // A minus sign is not accepted for an unsigned type, and 18446744073709551616, one past the
    // largest value, gives a range error instead of wrapping to 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

CLI::Validator OptionChecks::Size() {
    // The empty description given last keeps CLI11 from appending anything to the option's type in
    // the help.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int width = 0, height = 0;
            return ParseSize(text, width, height)
                       ? ""
                       : "must be WxH in pixels (" + std::to_string(kMinSide) + " to " +
                             std::to_string(kMaxSide) + " each), not \"" + text + "\"";
        },
        "");
}

CLI::Validator OptionChecks::Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return ParseSeed(text)
                       ? ""
                       : "must be a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
        },
        "");
}

CLI::Validator OptionChecks::ReadableFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string fault = Engine::BoundedFileReader::WhyNotAFile(text);
            return fault.empty() ? "" : text + ": " + fault;
        },
        "");
}

CLI::Validator OptionChecks::WritableFile(bool dashIsStdout) {
    return CLI::Validator(
        [dashIsStdout](std::string& text) -> std::string {
            // Without the flag, "-" is checked like any other file name, in the current folder.
            if (dashIsStdout && text == "-")
                return "";
            const std::string why = WhyNotWritable(text);
            return why.empty() ? "" : "cannot write there: " + why;
        },
        "");
}

} // namespace Cli
