#pragma once

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace Cli {

// The "levels" subcommand of spotfight: tools for authors of levels.
//   levels validate [--content DIR] [FILE ...]   check level files (and a pack's levels and settings;
//                                                with neither, the bundled pack's)
//   levels solve FILE                            find a winning order of fights, or why none exists
//   levels render FILE -o board.svg              draw the board as SVG
// Each tool returns its exit code: 0 clean or winnable, 1 a fault or not winnable, 2 bad usage.
class LevelsCommand {
public:
    // Adds "levels" to app; when one of its tools runs, its exit code is stored in exitCode.
    static void Register(CLI::App& app, int& exitCode);

    static int Validate(const std::vector<std::string>& files, const std::string& contentDir,
                        std::ostream& out, std::ostream& err);
    static int Solve(const std::string& file, std::ostream& out, std::ostream& err);
    static int Render(const std::string& file, const std::string& output, std::ostream& out,
                      std::ostream& err);
};

} // namespace Cli
