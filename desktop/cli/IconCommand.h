#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace Cli {

// The "icon" subcommand (a build tool, hidden from the help): draws the game's icon with the game's
// own renderer, offscreen, as a square PNG: the first board from above as the game shows it, with no
// screen on top. A plain icon has rounded corners; a maskable one fills the square (the platform
// cuts its own shape out of it).
class IconCommand {
public:
    struct Options {
        int size = 512;
        bool maskable = false;
        std::string output;
        std::string content;
    };

    static constexpr int kMinSize = 16;
    static constexpr int kMaxSize = 1024;

    static void Register(CLI::App& app, int& exitCode);
    // Exit codes: 0 written, 1 no offscreen GL or the file cannot be written, 2 bad usage or a pack
    // that does not load.
    static int Run(const Options& options, std::ostream& err);
};

} // namespace Cli
