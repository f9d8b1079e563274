#include "cli/IconCommand.h"
#include "cli/LevelsCommand.h"
#include "cli/ManPage.h"
#include "cli/PlayCommand.h"
#include "cli/PrefsCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

namespace {

bool IsCommand(CLI::App& app, const std::string& name) {
    return !app.get_subcommands([&name](CLI::App* sub) { return sub->check_name(name); }).empty();
}

} // namespace

// Builds the command line, lets each subcommand module register itself, and runs what was asked; a
// bare `spotfight` plays, as the desktop entry and a player at a terminal expect.
// Exit codes: those of the subcommand that ran; 2 for bad usage.
int main(int argc, char** argv) {
    CLI::App app{"Spotfight: a board of spots, a fighter that grows with every won fight.", "spotfight"};
    app.set_version_flag("--version", std::string("spotfight ") + SPOTFIGHT_VERSION);
    app.require_subcommand(1);

    int exitCode = 0;
    Cli::PlayCommand::Register(app, exitCode);
    Cli::LevelsCommand::Register(app, exitCode);
    Cli::PrefsCommand::Register(app, exitCode);
    // Hidden build tools: the package's icons and manual page.
    Cli::IconCommand::Register(app, exitCode);
    Cli::ManPage::Register(app, SPOTFIGHT_VERSION);

    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        args.emplace_back("play");
    if (args.front().rfind('-', 0) != 0 && !IsCommand(app, args.front())) {
        std::cerr << "spotfight: unknown subcommand \"" << args.front()
                  << "\"; the commands are play, levels and prefs (spotfight --help says more)\n";
        return 2;
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitCode;
}
