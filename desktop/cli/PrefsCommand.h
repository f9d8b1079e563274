#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace Cli {

// The "prefs" subcommand: reads the save file.
//   prefs get KEY [--save FILE]   prints the stored text of KEY; exit 1 when the key is absent
class PrefsCommand {
public:
    static void Register(CLI::App& app, int& exitCode);
    static int Get(const std::string& key, const std::string& saveFile, std::ostream& out, std::ostream& err);
};

} // namespace Cli
