/*
 * Looks up one key in a save file and prints its stored text. Register ties the nested get command
 * to Get through two strings the parser fills. Get tells a missing file, a file that is not a save
 * and an absent key apart by message, though all three give exit code 1, and only a found value
 * reaches out.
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
    // Shared with the callback, which runs after Register has returned.
    auto key = std::make_shared<std::string>();
    auto save = std::make_shared<std::string>();
    CLI::App* get = prefs->add_subcommand("get", "Print the stored text of a key (exit 1 when absent)");
    get->add_option("KEY", *key, "The key, e.g. GameProfile")->required();
    get->add_option("--save", *save, "The save file (default: under the user's data directory)");
    get->callback([key, save, &exitCode] { exitCode = Get(*key, *save, std::cout, std::cerr); });
}

int PrefsCommand::Get(const std::string& key, const std::string& saveFile, std::ostream& out,
                      std::ostream& err) {
    const std::filesystem::path path =
        saveFile.empty() ? Engine::DefaultSavePath() : std::filesystem::path(saveFile);
    // With an error code, exists does not throw: a path that cannot be examined counts as missing.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        err << "spotfight prefs: no save file at \"" << path.string() << "\"\n";
        return 1;
    }
    const Platform::SqliteSaveReader::Lookup lookup = Platform::SqliteSaveReader::Get(path, key);
    if (!lookup.isSave) {
        err << "spotfight prefs: \"" << path.string() << "\" is not a save file (" << lookup.fault << ")\n";
        return 1;
    }
    const auto& value = lookup.value;
    if (!value) {
        err << "spotfight prefs: the key \"" << key << "\" is not stored in \"" << path.string() << "\"\n";
        return 1;
    }
    out << *value << '\n';
    return 0;
}

} // namespace Cli
