#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace Cli {

// The "prefs" subcommand: reads the save file.
//   prefs get KEY [--save FILE]   prints the stored text of KEY; how the save was read, when not as
//                                 it stands (recovered, past damage), is noted on standard error
class PrefsCommand {
public:
    // The exit codes of prefs get.
    static constexpr int ExitFound = 0;
    static constexpr int ExitKeyAbsent = 1;
    static constexpr int ExitNoFile = 2;
    static constexpr int ExitNotASave = 3;
    static constexpr int ExitInUse = 4;
    static constexpr int ExitUnreadable = 5;

    static void Register(CLI::App& app, int& exitCode);
    static int Get(const std::string& key, const std::string& saveFile, std::ostream& out, std::ostream& err);
};

} // namespace Cli
