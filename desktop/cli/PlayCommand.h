#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Cli {

// The "play" subcommand: runs the game, in a window or headless, by script or by the bot.
class PlayCommand {
public:
    struct Options {
        std::string content;
        std::string save;
        bool headless = false;
        std::string script;
        bool autoplay = false;
        int levels = 10;
        std::string log;
        std::string analytics;
        // Empty: none asked for (a window shows no stand-in ads, headless runs fill).
        std::string ads;
        std::vector<std::string> levelFiles;
        std::uint64_t seed = 20261223;
        std::string date;
        std::string size = "720x1280";
        std::string screenshot;
        std::string soundLog;
        // In a window: quit once this many frames have been shown (0: when the window is closed).
        long frames = 0;
        // Given on the command line (not the defaults): --levels with --headless alone, --size over
        // the window's remembered size.
        bool levelsGiven = false;
        bool sizeGiven = false;
    };

    static void Register(CLI::App& app, int& exitCode);
    // Exit codes: 0 done, 1 a script error or a failure at run time, 2 bad usage or a pack that does
    // not load.
    static int Run(const Options& options, std::ostream& err);

    // The bundled pack: beside the installed executable, else the source tree's content/
    // (BundledFiles::ContentDir).
    static std::string DefaultContentDir();
};

} // namespace Cli
