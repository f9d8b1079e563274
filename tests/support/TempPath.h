#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace TestSupport {

// A path in the temporary folder named for this test process, so suites of two checkouts (or the
// normal and the sanitizer build) running at once never share files.
inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

} // namespace TestSupport
