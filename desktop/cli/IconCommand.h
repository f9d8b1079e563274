#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace Cli {

// The hidden "icon" subcommand, a build tool: draws the game's icon offscreen (Host::AppIcon) and
// writes it as a PNG.
//   icon --size N -o FILE [--content DIR] [--maskable]
// Exit codes: 0 written, 1 no offscreen GL or the file cannot be written, 2 bad usage or a pack that
// does not load.
class IconCommand {
public:
    static void Register(CLI::App& app, int& exitCode);
    static int Run(int size, const std::string& output, const std::string& contentDir, bool maskable,
                   std::ostream& err);
};

} // namespace Cli
