#include "cli/IconCommand.h"
#include "cli/LevelsCommand.h"
#include "cli/ManPage.h"
#include "cli/PlayCommand.h"
#include "cli/PrefsCommand.h"

#include <CLI/CLI.hpp>

#include <string>

// Builds the command line, lets each subcommand module register itself, and runs what was asked.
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitCode;
}
