#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace Cli {

// The manual page (section 6, roff) of a command line, written from the same descriptions its --help
// prints: each visible command with its options and arguments, then the files and the exit codes.
// The hidden "man" subcommand prints it; the package installs it as spotfight(6).
class ManPage {
public:
    static std::string Render(const CLI::App& app, const std::string& version, const std::string& date);
    // Adds the hidden "man" subcommand, which prints the page of `app` (dated by its --date) to
    // standard output.
    static void Register(CLI::App& app, const std::string& version);
};

} // namespace Cli
