#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Cli {

// The "levels" subcommand of spotfight: tools for authors of levels.
//   levels validate [--content DIR] [--allow-undecided] [FILE ...]   check level files (and a pack;
//                                                with neither, the bundled pack)
//   levels solve FILE [--stats] [--time-limit S] find a winning order of fights, or why none exists
//   levels render FILE -o board.svg              draw the board as SVG
//   levels generate [--seed N] [--spots K | --shape S --size CxR] [--difficulty D] [--informed L:H]
//                   [--decisions N] [--start-hp N] [--count C] -o PATH   make levels
//   levels table [--content DIR]                 the pack's levels and their measures, as Markdown
// Each tool returns its exit code: 0 clean or winnable, 1 a fault or not winnable, 2 bad usage.
class LevelsCommand {
public:
    struct ValidateOptions {
        std::vector<std::string> files;
        std::string contentDir;
        bool allowUndecided = false;
    };
    struct SolveOptions {
        std::string file;
        bool stats = false;
        double seconds = 10.0; // the time the search and the measures may take, each
    };
    struct GenerateOptions {
        std::uint64_t seed = 1;
        int spots = 16;
        std::string difficulty = "medium";
        int count = 0; // 0: one file at output; otherwise a folder of numbered files
        std::string output;
        std::string shape;    // "ring", ...; empty: a grid that holds --spots
        std::string size;     // "4x6": the shape's columns and rows
        std::string informed; // "0.1:0.3": the informed win rate asked for
        int decisions = -1;   // the fewest real decisions asked for; -1: the difficulty's
        int startHp = 0;      // 0: drawn from the seed
    };
    struct TableOptions {
        std::string contentDir; // empty: the bundled pack
        double seconds = 10.0;
    };

    // Adds "levels" to app; when one of its tools runs, its exit code is stored in exitCode.
    static void Register(CLI::App& app, int& exitCode);

    static int Validate(const ValidateOptions& options, std::ostream& out, std::ostream& err);
    static int Solve(const SolveOptions& options, std::ostream& out, std::ostream& err);
    static int Render(const std::string& file, const std::string& output, std::ostream& out,
                      std::ostream& err);
    static int Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err);
    static int Table(const TableOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace Cli
