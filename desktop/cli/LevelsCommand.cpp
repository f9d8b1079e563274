#include "cli/LevelsCommand.h"

#include "cli/BundledFiles.h"
#include "cli/PlayCommand.h"
#include "content/JsonReader.h"
#include "content/LevelParser.h"
#include "content/PackLoader.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "game/GameComponents.h"
#include "host/PackFont.h"
#include "levels/BoardSvg.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelStats.h"
#include "levels/LevelWriter.h"
#include "levels/Solver.h"
#include "levels/ViewCheck.h"
#include "render/Font.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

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

// What a level is checked against besides its own file.
struct Checks {
    const Engine::Camera* camera = nullptr; // null: the view is not checked
    bool allowUndecided = false;
};

// Spots the camera does not show at the reference screen size.
bool CheckView(const GameData::LevelInfo& level, const std::string& name, const Checks& checks,
               std::ostream& err) {
    if (checks.camera == nullptr) {
        return true;
    }
    const std::vector<int> outside = Levels::SpotsOutOfView(level, *checks.camera);
    for (int id : outside) {
        const glm::vec3& p = level.locationSpots[static_cast<std::size_t>(id)]->position;
        std::ostringstream at;
        at << "[" << p.x << ", " << p.y << ", " << p.z << "]";
        err << Fault{name,
                     Content::JsonReader::Key(
                         Content::JsonReader::Index("locationSpots", static_cast<std::size_t>(id)),
                         "position"),
                     "spot " + std::to_string(id) + " at " + at.str() + " is outside the camera's view at " +
                         std::to_string(static_cast<int>(Levels::ReferenceView.x)) + "x" +
                         std::to_string(static_cast<int>(Levels::ReferenceView.y)) +
                         ": a player cannot see or tap it"}
                   .ToString()
            << "\n";
    }
    return outside.empty();
}

// Whether a loaded level can be won; prints why not. Returns whether it is clean.
bool SolveLevel(const GameData::LevelInfo& level, const std::string& name, const Checks& checks,
                std::ostream& out, std::ostream& err) {
    const bool inView = CheckView(level, name, checks, err);
    const Levels::SolveResult solved = Levels::Solve(level);
    switch (solved.verdict) {
    case Levels::Verdict::Winnable:
        if (inView) {
            out << name << ": ok (" << level.locationSpots.size() << " cells, winnable in "
                << solved.order.size() << " fights)\n";
        }
        return inView;
    case Levels::Verdict::Unwinnable:
        err << Fault{name, "", "unwinnable: the level cannot be won: " + solved.reason}.ToString() << "\n";
        return false;
    case Levels::Verdict::TooLarge:
        if (!checks.allowUndecided) {
            err << Fault{name, "",
                         "undecided: whether the level can be won is not known: " + solved.reason +
                             " (--allow-undecided accepts such a level)"}
                       .ToString()
                << "\n";
            return false;
        }
        err << Fault{name, "", "undecided: whether the level can be won is not known: " + solved.reason,
                     0,    0,  Fault::Severity::Note}
                   .ToString()
            << "\n";
        if (inView) {
            out << name << ": ok (" << level.locationSpots.size() << " cells)\n";
        }
        return inView;
    }
    return false;
}

// Checks one level file: its faults, and whether it can be won. Returns whether it is clean.
bool ValidateLevel(const std::filesystem::path& path, const std::string& name, const Checks& checks,
                   std::ostream& out, std::ostream& err) {
    const auto loaded = Content::ParseLevelFile(path, name);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    return loaded.Ok() && SolveLevel(*loaded.value, name, checks, out, err);
}

const Engine::Camera* PackCamera(const GameData::ContentProvider& pack) {
    const auto* view = pack.CameraView();
    return view == nullptr ? nullptr : view->GetComponentInChildren<Engine::Camera>();
}

// The pack's own font, if it has one, is read as the game reads it (every glyph placed, none drawn).
bool FontIsUsable(const std::filesystem::path& dir, std::ostream& err) {
    const std::filesystem::path font = Host::PackFont(dir);
    if (font.empty())
        return true;
    std::string error;
    if (Render::Font::Load(font, error, Render::Font::Baking::OnDemand))
        return true;
    err << error << '\n';
    return false;
}

// Checks a whole pack: every file the catalogue names, as the game loads it, and whether each of
// its levels can be won. Then checks the files against the pack's camera.
bool ValidatePack(const std::filesystem::path& dir, const std::vector<std::string>& files, Checks checks,
                  std::ostream& out, std::ostream& err) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto loaded = Content::LoadPack(dir);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    if (!loaded.Ok()) {
        return false;
    }
    checks.camera = PackCamera(*loaded.value);
    bool clean = FontIsUsable(dir, err);
    const std::filesystem::path catalogue = dir / "content.json";
    Content::JsonReader reader(catalogue.generic_string());
    const auto parsed = reader.ParseFile(catalogue);
    if (const auto* levels = parsed ? reader.ReadArray(*parsed, "", "levels") : nullptr) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const std::string place = Content::JsonReader::Index("levels", i);
            if (const auto file = reader.AsString((*levels)[i], place)) {
                if (const auto path = Content::ResolvePackPath(dir, *file, reader, place)) {
                    clean =
                        SolveLevel(*loaded.value->Levels()[i], path->generic_string(), checks, out, err) &&
                        clean;
                }
            }
        }
    }
    out << catalogue.generic_string() << ": ok (" << loaded.value->Levels().size() << " levels)\n";
    for (const std::string& file : files) {
        clean = ValidateLevel(file, file, checks, out, err) && clean;
    }
    return clean;
}

std::unique_ptr<GameData::LevelInfo> LoadLevel(const std::string& file, std::ostream& err) {
    auto loaded = Content::ParseLevelFile(file);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    return std::move(loaded.value);
}

} // namespace

int LevelsCommand::Validate(const ValidateOptions& options, std::ostream& out, std::ostream& err) {
    std::string packDir = options.contentDir;
    if (options.files.empty() && packDir.empty()) {
        const auto bundled = BundledFiles::ContentDir();
        if (!bundled) {
            err << "levels validate: no bundled content pack in " << BundledFiles::ContentCandidatesText()
                << "; give level files or --content DIR\n";
            return 2;
        }
        packDir = bundled->string();
    }
    Checks checks;
    checks.allowUndecided = options.allowUndecided;
    if (!packDir.empty()) {
        return ValidatePack(packDir, options.files, checks, out, err) ? 0 : 1;
    }
    // Level files alone are framed by the bundled pack's camera.
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto pack = Content::LoadPack(PlayCommand::DefaultContentDir());
    checks.camera = pack.Ok() ? PackCamera(*pack.value) : nullptr;
    bool clean = true;
    for (const std::string& file : options.files) {
        clean = ValidateLevel(file, file, checks, out, err) && clean;
    }
    return clean ? 0 : 1;
}

namespace {

void PrintStats(const GameData::LevelInfo& level, const Levels::SolveResult& result, std::ostream& out) {
    const Levels::LevelStats stats = Levels::MeasureLevel(level, result.order);
    out << "  random win rate: " << std::fixed << std::setprecision(3) << stats.randomWinRate
        << std::defaultfloat << " (" << Levels::RandomPlays << " seeded plays)\n";
    out << "  winning orders: " << (stats.ordersCapped ? "at least " : "") << stats.winningOrders
        << (stats.ordersCapped ? " (counting stops there)" : "") << "\n";
    out << "  longest fight chain: " << stats.longestFightChain << "\n";
}

} // namespace

int LevelsCommand::Solve(const std::string& file, bool stats, std::ostream& out, std::ostream& err) {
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
        if (stats) {
            PrintStats(*level, result, out);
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
    if (stats) {
        PrintStats(*level, result, out);
    }
    return 0;
}

int LevelsCommand::Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err) {
    const auto difficulty = Levels::DifficultyNamed(options.difficulty);
    if (!difficulty) {
        err << "levels generate: --difficulty must be easy, medium or hard, not \"" << options.difficulty
            << "\"\n";
        return 2;
    }
    const std::filesystem::path output(options.output);
    std::error_code error;
    if (options.count > 0) {
        std::filesystem::create_directories(output, error);
        if (error) {
            err << options.output << ": cannot make the folder: " << error.message() << "\n";
            return 1;
        }
    }
    const int levels = std::max(options.count, 1);
    const int digits = static_cast<int>(std::to_string(levels).size());
    for (int i = 0; i < levels; ++i) {
        const Levels::GeneratorOptions made{options.seed + static_cast<std::uint64_t>(i), options.spots,
                                            *difficulty};
        const Levels::GeneratedLevel generated = Levels::GenerateLevel(made);
        if (generated.level == nullptr) {
            err << "levels generate: seed " << made.seed << ": " << generated.failure << "\n";
            return 1;
        }
        std::ostringstream number;
        number << std::setw(std::max(digits, 2)) << std::setfill('0') << i + 1;
        const std::filesystem::path file =
            options.count > 0 ? output / ("level" + number.str() + ".json") : output;
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << Levels::WriteLevelJson(*generated.level);
        stream.close();
        if (!stream) {
            err << file.generic_string() << ": cannot write the level\n";
            return 1;
        }
        out << file.generic_string() << ": seed " << made.seed << ", " << options.spots << " enemy spots on "
            << generated.level->spotsXSize << "x" << generated.level->spotsYSize << ", "
            << Levels::ToString(*difficulty) << ", random win rate " << std::fixed << std::setprecision(3)
            << generated.randomWinRate << std::defaultfloat
            << ", winning order: " << ShowOrder(generated.solved) << "\n";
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
        ValidateOptions validate;
        GenerateOptions generate;
        std::string file;
        std::string output;
        bool stats = false;
    };
    auto options = std::make_shared<Options>();

    CLI::App* levels =
        app.add_subcommand("levels", "Tools for level authors: validate, solve, render and generate levels");
    levels->require_subcommand(1);

    CLI::App* validate =
        levels->add_subcommand("validate", "Check level files, or the levels and settings of a content pack "
                                           "(--content, default the bundled one)");
    validate
        ->add_option("--content", options->validate.contentDir, "Content pack folder holding content.json")
        ->check(CLI::ExistingDirectory);
    validate->add_flag("--allow-undecided", options->validate.allowUndecided,
                       "Accept a level the solver can neither prove winnable nor unwinnable");
    validate->add_option("files", options->validate.files, "Level files (JSON)");
    validate->callback(
        [options, &exitCode] { exitCode = Validate(options->validate, std::cout, std::cerr); });

    CLI::App* solve =
        levels->add_subcommand("solve", "Decide whether a level can be won and show a winning order");
    solve->add_option("file", options->file, "Level file (JSON)")->required();
    solve->add_flag("--stats", options->stats,
                    "Also measure the level: random win rate, winning orders, longest fight chain");
    solve->callback([options, &exitCode] {
        exitCode = LevelsCommand::Solve(options->file, options->stats, std::cout, std::cerr);
    });

    CLI::App* render = levels->add_subcommand("render", "Draw a level's board as an SVG picture");
    render->add_option("file", options->file, "Level file (JSON)")->required();
    render->add_option("-o,--output", options->output, "SVG file to write")->required();
    render->callback([options, &exitCode] {
        exitCode = LevelsCommand::Render(options->file, options->output, std::cout, std::cerr);
    });

    CLI::App* generate = levels->add_subcommand(
        "generate", "Make winnable levels on the board grid; the same options always give the same files");
    generate->add_option("--seed", options->generate.seed, "Seed of the first level (default 1)");
    generate->add_option("--spots", options->generate.spots, "Enemy spots a level (default 8)")
        ->check(CLI::Range(1, 64));
    generate->add_option("--difficulty", options->generate.difficulty,
                         "easy, medium or hard (default medium)");
    generate
        ->add_option("--count", options->generate.count,
                     "Make this many levels, seeds N, N+1, ..., into the folder -o names")
        ->check(CLI::Range(1, 100000));
    generate
        ->add_option("-o,--output", options->generate.output, "Level file (or with --count, folder) to write")
        ->required();
    generate->callback(
        [options, &exitCode] { exitCode = Generate(options->generate, std::cout, std::cerr); });
}

} // namespace Cli
