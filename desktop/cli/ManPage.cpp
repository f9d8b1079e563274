/*
 * Builds a roff manual page from a CLI11 command tree and registers the hidden subcommand that
 * prints it. Render fills one string stream from top to bottom: Synopsis walks the tree for the
 * short forms, Command walks it again for the details, and fixed prose surrounds them. Both walks
 * recurse to the commands without visible subcommands and share Visible, Options and Usage, so a
 * hidden command or option is absent from both. Names and descriptions from the tree go through
 * Roff before markup is joined to them, since escaping later would also escape the font codes.
 */
#include "cli/ManPage.h"

#include <cctype>
#include <iostream>
#include <memory>
#include <sstream>

namespace Cli {

namespace {

// Text safe in roff: backslashes and hyphens escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that opens with a dot or an apostrophe is read as a roff request and would vanish
    // from the page. The zero-width \& in front prevents that: ".5" becomes "\&.5" and prints as
    // ".5".
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

// CLI11 hides whatever has an empty group, so the page follows the same rule as --help.
bool Visible(const CLI::App* command) {
    return !command->get_group().empty();
}

// --help and --version are left out here because Render writes them once, by hand, under OPTIONS;
// otherwise they would be repeated for the commands that carry them.
std::vector<const CLI::Option*> Options(const CLI::App& command) {
    return command.get_options([](const CLI::Option* option) {
        return !option->get_group().empty() && option->get_name() != "--help" &&
               option->get_name() != "--version";
    });
}

// What an option's value is called: the type it was given, without the checks CLI11 appends to it
// ("INT:INT in [1 - 10]" is an INT); a number is N; for CLI11's default "TEXT", the option's own name
// in capitals.
std::string Placeholder(const CLI::Option& option) {
    std::string type = option.get_type_name().substr(0, option.get_type_name().find(':'));
    if (type == "INT" || type == "UINT" || type == "FLOAT")
        return "N";
    // A flag has an empty type and leaves here with it, which Usage takes as nothing to print
    // after the name.
    if (type != "TEXT")
        return type;
    // Each hyphen is dropped, inner ones too, so --time-limit would give TIMELIMIT. The cast to
    // unsigned char is needed because toupper is undefined for negative char values.
    type.clear();
    for (const char c : option.get_name(false, false))
        if (c != '-')
            type += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return type;
}

// "--content DIR" or "files ...": an option's name (all its names, or the long one) with what it takes.
std::string Usage(const CLI::Option& option, bool allNames) {
    // The font codes stay outside Roff so that their backslashes survive. An option --seed of type
    // N comes out as "\fB\-\-seed\fR \fIN\fR".
    std::string usage = "\\fB" + Roff(option.get_name(false, allNames)) + "\\fR";
    const std::string type = Placeholder(option);
    // A positional argument has no dashes to type, so its italic name replaces the bold text built
    // above instead of following it.
    if (option.get_positional())
        usage = "\\fI" + Roff(option.get_name(true)) + "\\fR";
    else if (option.get_items_expected_max() > 0 && !type.empty())
        usage += " \\fI" + Roff(type) + "\\fR";
    if (option.get_expected_max() > 1)
        usage += " ...";
    return usage;
}

// Only a command without visible subcommands gets a section. One that has them passes its path
// down, as in "levels validate", and its own description and options are not printed.
void Command(std::ostringstream& page, const CLI::App& command, const std::string& path) {
    const auto subcommands = command.get_subcommands(Visible);
    if (!subcommands.empty()) {
        for (const CLI::App* sub : subcommands)
            Command(page, *sub, path + " " + sub->get_name());
        return;
    }
    page << ".SS \"" << Roff(path) << "\"\n" << Roff(command.get_description()) << "\n";
    // After .TP roff takes the next line as the tag and what follows as the indented body, so the
    // usage must stay on one line.
    for (const CLI::Option* option : Options(command))
        page << ".TP\n" << Usage(*option, true) << "\n" << Roff(option->get_description()) << "\n";
}

void Synopsis(std::ostringstream& page, const CLI::App& command, const std::string& path) {
    const auto subcommands = command.get_subcommands(Visible);
    for (const CLI::App* sub : subcommands)
        Synopsis(page, *sub, path + " " + sub->get_name());
    // The children have already written their lines; a parent adds none of its own.
    if (!subcommands.empty())
        return;
    page << ".br\n\\fB" << Roff(path) << "\\fR";
    // Required options stand bare and the others in brackets, as in " [\fB\-\-seed\fR \fIN\fR]".
    for (const CLI::Option* option : Options(command))
        page << (option->get_required() ? " " : " [") << Usage(*option, false)
             << (option->get_required() ? "" : "]");
    page << "\n";
}

} // namespace

std::string ManPage::Render(const CLI::App& app, const std::string& version, const std::string& date) {
    std::ostringstream page;
    const std::string name = app.get_name();
    page << ".TH SPOTFIGHT 6 \"" << date << "\" \"" << Roff(name + " " + version) << "\" \"Games\"\n"
         << ".SH NAME\n"
         << Roff(name) << " \\- a game of fights on a board of spots\n"
         << ".SH SYNOPSIS\n";
    Synopsis(page, app, name);
    // This prose is not derived from the command tree. The three levels repeat the default set in
    // ShowTheBot in PlayCommand.cpp, so the two must change together.
    page
        << ".SH DESCRIPTION\n"
        << "Your fighter runs along roads from spot to spot of a small board, fights the enemy group on each "
           "spot, wins only with strictly more hit points, absorbs the loser's hit points and grows, and "
           "must clear the whole board.\n"
        << ".PP\n"
        << Roff("Without a display, or with --headless alone, the bot plays three levels and the log goes "
                "to standard output. In the window, F11 or Alt+Enter toggles full screen and Escape pauses.")
        << "\n.SH COMMANDS\n";
    for (const CLI::App* sub : app.get_subcommands(Visible))
        Command(page, *sub, name + " " + sub->get_name());
    // The exit codes are also written by hand and must match what PlayCommand::Run returns: 1 for
    // a script error or a failure while playing, 2 for bad usage or a pack that does not load.
    page << ".SH OPTIONS\n"
         << ".TP\n\\fB\\-\\-help\\fR, \\fB\\-h\\fR\nPrint the commands (after a command: its options) and "
            "exit.\n"
         << ".TP\n\\fB\\-\\-version\\fR\nPrint the version and exit.\n"
         << ".PP\nWithout a command, \\fB" << Roff(name) << "\\fR plays, as \\fB" << Roff(name)
         << " play\\fR does.\n"
         << ".SH FILES\n"
         << ".TP\n\\fI$XDG_DATA_HOME/spotfight/save.db\\fR (else \\fI~/.local/share/spotfight/save.db\\fR)\n"
         << "The save: the player's progress and the window's place.\n"
         << ".TP\n\\fI$XDG_STATE_HOME/spotfight/spotfight.log\\fR (else "
            "\\fI~/.local/state/spotfight/spotfight.log\\fR)\n"
         << "The log of the last game played in a window.\n"
         << ".TP\n\\fI/usr/share/spotfight/content\\fR\n"
         << "The bundled content pack (found beside the executable: \\fI../share/spotfight/content\\fR).\n"
         << ".SH EXIT STATUS\n"
         << ".TP\n0\nDone.\n"
         << ".TP\n1\nA script error (the message names the script's line), a failure at run time, or a fault "
            "found by a level tool.\n"
         << ".TP\n2\nBad usage, or a content pack that does not load.\n"
         << ".SH SEE ALSO\n"
         << "\\fI/usr/share/doc/spotfight/copyright\\fR (the licences), "
            "\\fI/usr/share/doc/spotfight/changelog.gz\\fR (the changes of each version), "
            "the Games menu's Spotfight entry.\n";
    return page.str();
}

// CLI11 writes the date while parsing, after this method has returned, so the string lives in a
// shared pointer that the callback holds too. The app is held by reference and must outlive the
// callback. As the page is rendered only when the callback runs, commands registered after this
// one still appear.
void ManPage::Register(CLI::App& app, const std::string& version) {
    auto date = std::make_shared<std::string>();
    CLI::App* man = app.add_subcommand("man", "Print the manual page");
    man->group("");
    man->add_option("--date", *date, "The page's date, YYYY-MM-DD (the release's)")->required();
    man->callback([&app, version, date] { std::cout << Render(app, version, *date); });
}

} // namespace Cli
