/*
 * Looks up one key in a save file and reports the outcome as text and an exit code. Parsing the
 * command line fills the bound strings and runs the callback, which passes them to the lookup and
 * leaves its result in the caller's exit code. The stored value alone goes to the output stream;
 * notes and failures go to the error stream, so piped output stays free of them.
 */
#include "cli/PrefsCommand.h"

#include "engine/store/DefaultSavePath.h"
#include "platform/native/SqliteSaveReader.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace Cli {

void PrefsCommand::Register(CLI::App& app, int& exitCode) {
    CLI::App* prefs = app.add_subcommand("prefs", "Read the save file");
    prefs->require_subcommand(1);
    // CLI11 writes into these strings while parsing, after this function has returned, so they
    // live on the heap and the callback's copies of the pointers keep them alive. The exit code is
    // held by reference and must outlive the parse.
    auto key = std::make_shared<std::string>();
    auto save = std::make_shared<std::string>();
    CLI::App* get = prefs->add_subcommand(
        "get", "Print the stored text of a key (exit 1: the key is absent, 2: no save file, 3: not a save, "
               "4: in use by a running game, 5: damaged beyond reading)");
    get->add_option("KEY", *key, "The key, e.g. GameProfile")->required();
    get->add_option("--save", *save, "The save file (default: under the user's data directory)");
    get->callback([key, save, &exitCode] { exitCode = Get(*key, *save, std::cout, std::cerr); });
}

int PrefsCommand::Get(const std::string& key, const std::string& saveFile, std::ostream& out,
                      std::ostream& err) {
    using Verdict = Platform::SqliteSaveReader::Verdict;
    const std::filesystem::path path =
        saveFile.empty() ? Engine::DefaultSavePath() : std::filesystem::path(saveFile);
    const std::string name = "\"" + path.string() + "\"";
    const Platform::SqliteSaveReader::Lookup lookup = Platform::SqliteSaveReader::Get(path, key);
    // A note comes on top of the verdict and leaves the exit code unchanged.
    if (!lookup.note.empty())
        err << "spotfight prefs: note: " << name << ": " << lookup.note << '\n';
    switch (lookup.verdict) {
    case Verdict::Found:
        out << *lookup.value << '\n';
        return ExitFound;
    case Verdict::KeyAbsent:
        err << "spotfight prefs: the key \"" << key << "\" is not stored in " << name << '\n';
        return ExitKeyAbsent;
    case Verdict::NoFile:
        err << "spotfight prefs: no save file at " << name << '\n';
        return ExitNoFile;
    case Verdict::NotASave:
        err << "spotfight prefs: " << name << " is not a save file (" << lookup.fault << ")\n";
        return ExitNotASave;
    case Verdict::InUse:
        err << "spotfight prefs: " << name << " is in use (" << lookup.fault << "); try again\n";
        return ExitInUse;
    // Leaves the switch for the shared ending below, so the function returns a code on every path.
    case Verdict::Unreadable:
        break;
    }
    err << "spotfight prefs: " << name << " is a save too damaged to read (" << lookup.fault << ")\n";
    return ExitUnreadable;
}

} // namespace Cli
