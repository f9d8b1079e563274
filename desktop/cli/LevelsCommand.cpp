#include "cli/LevelsCommand.h"

#include "cli/BundledFiles.h"
#include "content/JsonReader.h"
#include "content/LevelParser.h"
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "game/GameComponents.h"
#include "levels/BoardSvg.h"
#include "levels/Solver.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace Cli {

namespace {

using Content::Fault;

void Print(const std::vector<Fault>& faults, std::ostream& err) {
    for (const Fault& fault : faults) {
        err << fault.ToString() << "\n";
    }
}

std::string ShowOrder(const Levels::SolveResult& result) {
    std::string text;
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        text += (i == 0 ? "" : " -> ") + std::to_string(result.order[i]);
    }
    return text.empty() ? "(none)" : text;
}

// Whether a loaded level can be won; prints why not. Returns whether it is clean.
bool SolveLevel(const GameData::LevelInfo& level, const std::string& name, std::ostream& out,
                std::ostream& err) {
    const Levels::SolveResult solved = Levels::Solve(level);
    switch (solved.verdict) {
    case Levels::Verdict::Winnable:
        out << name << ": ok (" << level.locationSpots.size() << " cells, winnable in " << solved.order.size()
            << " fights)\n";
        return true;
    case Levels::Verdict::Unwinnable:
        err << Fault{name, "", "the level cannot be won: " + solved.reason}.ToString() << "\n";
        return false;
    case Levels::Verdict::TooLarge:
        err << Fault{name, "", "whether the level can be won is not known: " + solved.reason,
                     0,    0,  Fault::Severity::Note}
                   .ToString()
            << "\n";
        out << name << ": ok (" << level.locationSpots.size() << " cells)\n";
        return true;
    }
    return false;
}

// Checks one level file: its faults, and whether it can be won. Returns whether it is clean.
bool ValidateLevel(const std::filesystem::path& path, const std::string& name, std::ostream& out,
                   std::ostream& err) {
    const auto loaded = Content::ParseLevelFile(path, name);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    return loaded.Ok() && SolveLevel(*loaded.value, name, out, err);
}

// Checks a whole pack: every file the catalogue names, as the game loads it, and whether each of
// its levels can be won.
bool ValidatePack(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto loaded = Content::LoadPack(dir);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    if (!loaded.Ok()) {
        return false;
    }
    bool clean = true;
    const std::filesystem::path catalogue = dir / "content.json";
    Content::JsonReader reader(catalogue.generic_string());
    const auto parsed = reader.ParseFile(catalogue);
    if (const auto* levels = parsed ? reader.ReadArray(*parsed, "", "levels") : nullptr) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const std::string place = Content::JsonReader::Index("levels", i);
            if (const auto file = reader.AsString((*levels)[i], place)) {
                if (const auto path = Content::ResolvePackPath(dir, *file, reader, place)) {
                    clean = SolveLevel(*loaded.value->Levels()[i], path->generic_string(), out, err) && clean;
                }
            }
        }
    }
    out << catalogue.generic_string() << ": ok (" << loaded.value->Levels().size() << " levels)\n";
    return clean;
}

std::unique_ptr<GameData::LevelInfo> LoadLevel(const std::string& file, std::ostream& err) {
    auto loaded = Content::ParseLevelFile(file);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    return std::move(loaded.value);
}

} // namespace

int LevelsCommand::Validate(const std::vector<std::string>& files, const std::string& contentDir,
                            std::ostream& out, std::ostream& err) {
    std::string packDir = contentDir;
    if (files.empty() && packDir.empty()) {
        const auto bundled = BundledFiles::ContentDir();
        if (!bundled) {
            err << "levels validate: no bundled content pack in " << BundledFiles::ContentCandidatesText()
                << "; give level files or --content DIR\n";
            return 2;
        }
        packDir = bundled->string();
    }
    bool clean = true;
    if (!packDir.empty()) {
        clean = ValidatePack(packDir, out, err) && clean;
    }
    for (const std::string& file : files) {
        clean = ValidateLevel(file, file, out, err) && clean;
    }
    return clean ? 0 : 1;
}

int LevelsCommand::Solve(const std::string& file, std::ostream& out, std::ostream& err) {
    const auto level = LoadLevel(file, err);
    if (level == nullptr) {
        return 1;
    }
    const Levels::SolveResult result = Levels::Solve(*level);
    if (result.verdict != Levels::Verdict::Winnable) {
        out << file << ": " << Levels::ToString(result.verdict) << ": " << result.reason << "\n";
        if (!result.order.empty()) {
            out << "  longest order tried: " << ShowOrder(result) << "\n";
        }
        return 1;
    }
    out << file << ": winnable in " << result.order.size() << " fights\n";
    out << "  start at spot " << level->spawnSpot.id << " with " << result.startHp << " HP\n";
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        const int id = result.order[i];
        out << "  " << i + 1 << ". spot " << id << " ("
            << level->locationSpots[static_cast<std::size_t>(id)]->unitsHP << " HP) -> " << result.hpAfter[i]
            << " HP\n";
    }
    out << "  order: " << ShowOrder(result) << "\n";
    for (const auto& [choice, name] :
         {std::pair{Levels::GreedyChoice::WeakestFirst, "weakest first"},
          std::pair{Levels::GreedyChoice::StrongestBeatableFirst, "strongest beatable first"}}) {
        const Levels::SolveResult greedy = Levels::PlayGreedy(*level, choice);
        out << "  greedy (" << name
            << "): " << (greedy.verdict == Levels::Verdict::Winnable ? std::string("wins") : greedy.reason)
            << "\n";
    }
    return 0;
}

int LevelsCommand::Render(const std::string& file, const std::string& output, std::ostream& out,
                          std::ostream& err) {
    const auto level = LoadLevel(file, err);
    if (level == nullptr) {
        return 1;
    }
    const Levels::SolveResult result = Levels::Solve(*level);
    const std::string svg =
        Levels::RenderBoardSvg(*level, &result, std::filesystem::path(file).filename().generic_string());
    std::ofstream stream(output, std::ios::binary | std::ios::trunc);
    stream << svg;
    stream.close();
    if (!stream) {
        err << output << ": cannot write the picture\n";
        return 1;
    }
    out << "wrote " << output << " (" << Levels::ToString(result.verdict) << ")\n";
    return 0;
}

void LevelsCommand::Register(CLI::App& app, int& exitCode) {
    struct Options {
        std::vector<std::string> files;
        std::string contentDir;
        std::string file;
        std::string output;
    };
    auto options = std::make_shared<Options>();

    CLI::App* levels =
        app.add_subcommand("levels", "Tools for level authors: validate, solve and render levels");
    levels->require_subcommand(1);

    CLI::App* validate =
        levels->add_subcommand("validate", "Check level files, or the levels and settings of a content pack "
                                           "(--content, default the bundled one)");
    validate->add_option("--content", options->contentDir, "Content pack folder holding content.json")
        ->check(CLI::ExistingDirectory);
    validate->add_option("files", options->files, "Level files (JSON)");
    validate->callback([options, &exitCode] {
        exitCode = Validate(options->files, options->contentDir, std::cout, std::cerr);
    });

    CLI::App* solve =
        levels->add_subcommand("solve", "Decide whether a level can be won and show a winning order");
    solve->add_option("file", options->file, "Level file (JSON)")->required();
    solve->callback(
        [options, &exitCode] { exitCode = LevelsCommand::Solve(options->file, std::cout, std::cerr); });

    CLI::App* render = levels->add_subcommand("render", "Draw a level's board as an SVG picture");
    render->add_option("file", options->file, "Level file (JSON)")->required();
    render->add_option("-o,--output", options->output, "SVG file to write")->required();
    render->callback([options, &exitCode] {
        exitCode = LevelsCommand::Render(options->file, options->output, std::cout, std::cerr);
    });
}

} // namespace Cli
