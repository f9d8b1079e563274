/*
 * Implements the levels subcommands, which check, solve, measure, tabulate, draw and generate
 * level files. Register binds the parsed options to one static method per subcommand, and the
 * value that method returns becomes the exit code. Validation loads a pack or single files, frames
 * a level with the game's own camera, and then runs the solver under a time and memory budget.
 * Solving, the table and generation report through the same rate and order formatting. Results go
 * to the out stream and faults to err. The engine's and the game's components are registered
 * before a pack is loaded here.
 */
#include "cli/LevelsCommand.h"

#include "cli/BundledFiles.h"
#include "cli/PlayCommand.h"
#include "content/JsonReader.h"
#include "content/LevelParser.h"
#include "content/PackLoader.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "game/GameComponents.h"
#include "host/GameSession.h"
#include "host/PackFont.h"
#include "host/script/SessionProbe.h"
#include "levels/BoardSvg.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelStats.h"
#include "levels/LevelWriter.h"
#include "levels/Solver.h"
#include "levels/SolverBoard.h"
#include "levels/ViewCheck.h"
#include "render/Font.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

namespace Cli {

namespace {

using Content::Fault;

// The most states a search of the command line keeps in memory, whatever its time allows.
constexpr std::size_t SearchStateCap = 6'000'000;
// The time a validation's search may take.
constexpr double ValidateSeconds = 10.0;

// A search of the command line: as long as the seconds allow, in no more memory than SearchStateCap.
Levels::SearchBudget BudgetOf(double seconds) {
    // Seconds are rounded to the nearest millisecond: 0.25 becomes 250 ms and 0.001 becomes 1 ms,
    // while anything under half a millisecond would become 0.
    return Levels::SearchBudget::Time(std::chrono::milliseconds(std::lround(seconds * 1000.0)),
                                      SearchStateCap);
}

// Notes are printed through here as well as faults, so a line on err does not by itself mean that
// a check failed.
void Print(const std::vector<Fault>& faults, std::ostream& err) {
    for (const Fault& fault : faults) {
        err << fault.ToString() << "\n";
    }
}

// An order of 3, 1, 2 is written "3 -> 1 -> 2"; an empty one becomes "(none)" so that the message
// does not end in a blank.
std::string ShowOrder(const Levels::SolveResult& result) {
    std::string text;
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        text += (i == 0 ? "" : " -> ") + std::to_string(result.order[i]);
    }
    return text.empty() ? "(none)" : text;
}

// What a level is checked against besides its own file.
struct Checks {
    std::filesystem::path packDir; // the pack whose camera frames the level; empty: the view is not checked
    glm::vec2 tapBox{0.0f};        // a spot's tap box on the ground (x, z); 0: not checked
    // Turns an undecided verdict from a fault into a note. It has no effect on a level proved
    // unwinnable or on the spacing and view checks.
    bool allowUndecided = false;
};

// The level as the game shows it on the reference screen once PLAY is pressed: its camera frames the
// board in the part of the screen the user interface leaves free.
struct Framed {
    // Owns the running game that the camera belongs to.
    std::unique_ptr<Host::GameSession> session;
    // Points into the session's runtime, so it must not be used after this Framed is gone. Null
    // when the session did not open or the start button could not be pressed.
    const Engine::Camera* camera = nullptr;
};

// Gets the camera by really starting the game on the level rather than by computing a framing of
// its own, so the check follows whatever the game does. The error texts gathered here are dropped;
// a caller sees a failure as a null camera.
Framed FrameAsPlayed(const std::filesystem::path& packDir, const std::filesystem::path& levelFile) {
    Host::SessionOptions options;
    options.contentDir = packDir;
    // The level under test is handed over as an override, so a file from outside the pack can be
    // framed with the pack's camera.
    options.pack.levelOverrides.push_back(levelFile);
    options.width = static_cast<int>(Levels::ReferenceView.x);
    options.height = static_cast<int>(Levels::ReferenceView.y);
    options.keepLog = false;
    std::vector<std::string> errors;
    Framed framed{Host::GameSession::Open(options, errors)};
    if (framed.session) {
        framed.session->Start();
        Host::SessionProbe probe(*framed.session);
        std::string error;
        // The camera is read after the press and two further steps, because the board is framed
        // for play only once PLAY has been pressed.
        if (probe.Press(Host::ScreenButton::Start, error)) {
            framed.session->Step(2);
            framed.camera = framed.session->Runtime().cameras.Main();
        }
    }
    return framed;
}

// Gives the width and height as whole numbers joined by an x, cutting off any fraction, just as
// FrameAsPlayed does when it sizes the session.
std::string ReferenceScreen() {
    return std::to_string(static_cast<int>(Levels::ReferenceView.x)) + "x" +
           std::to_string(static_cast<int>(Levels::ReferenceView.y));
}

// A stream is used because it drops trailing zeros: 1.5 prints as 1.5, where std::to_string would
// give 1.500000.
std::string Place(const glm::vec3& p) {
    std::ostringstream at;
    at << "[" << p.x << ", " << p.y << ", " << p.z << "]";
    return at.str();
}

// Relies on a spot's id being its index in locationSpots, as do the lookups in the checks below. A
// spot stored under another index would be reported at the wrong place in the file.
std::string PositionKey(int id) {
    return Content::JsonReader::Key(Content::JsonReader::Index("locationSpots", static_cast<std::size_t>(id)),
                                    "position");
}

// Spots so close that their tap boxes overlap.
bool CheckSpacing(const GameData::LevelInfo& level, const std::string& name, const Checks& checks,
                  std::ostream& err) {
    // A box without width or depth means that there is no tap box to compare, which counts as
    // passing. TapBox returns such a box when the spot template has no box collider.
    if (checks.tapBox.x <= 0.0f || checks.tapBox.y <= 0.0f) {
        return true;
    }
    const auto overlapping = Levels::OverlappingTapBoxes(level, checks.tapBox);
    // An overlapping pair gives one fault, placed at the second spot's position and naming both.
    // Three spots that all overlap one another would therefore give a fault for each pair
    // reported.
    for (const auto& [a, b] : overlapping) {
        const glm::vec3& pa = level.locationSpots[static_cast<std::size_t>(a)]->position;
        const glm::vec3& pb = level.locationSpots[static_cast<std::size_t>(b)]->position;
        std::ostringstream box;
        box << checks.tapBox.x << " x " << checks.tapBox.y;
        err << Fault{name, PositionKey(b),
                     "spot " + std::to_string(b) + " at " + Place(pb) + " is too close to spot " +
                         std::to_string(a) + " at " + Place(pa) + ": their tap boxes (" + box.str() +
                         " on the ground) overlap, so a tap meant for one may reach the other; keep spots at "
                         "least the tap box apart along x or z"}
                   .ToString()
            << "\n";
    }
    return overlapping.empty();
}

// Whether the game's camera frames the board so that a person can see and tap every spot.
bool CheckView(const GameData::LevelInfo& level, const std::filesystem::path& file, const std::string& name,
               const Checks& checks, std::ostream& err) {
    // Spacing needs no camera, so it is checked first and its result still counts when the view
    // cannot be checked.
    const bool spaced = CheckSpacing(level, name, checks, err);
    if (checks.packDir.empty()) {
        return spaced;
    }
    const Framed framed = FrameAsPlayed(checks.packDir, file);
    // Without a camera the view is left unjudged and the spacing result stands alone; nothing is
    // printed about it.
    if (framed.camera == nullptr) {
        return spaced;
    }
    const std::vector<int> outside = Levels::SpotsOutOfView(level, *framed.camera);
    for (int id : outside) {
        err << Fault{name, PositionKey(id),
                     "spot " + std::to_string(id) + " at " +
                         Place(level.locationSpots[static_cast<std::size_t>(id)]->position) +
                         " is outside the camera's view at " + ReferenceScreen() +
                         ": a player cannot see or tap it"}
                   .ToString()
            << "\n";
    }
    // The narrowest tap box on the reference screen decides for the whole board, since one spot
    // too small for a finger is enough to fail it.
    const float narrowest = Levels::NarrowestTapBox(level, *framed.camera, checks.tapBox);
    // With no tap box there is no width to hold against the minimum, so the board passes this
    // part. Otherwise a width equal to MinTapPixels is still accepted.
    const bool framable = checks.tapBox.x <= 0.0f || narrowest >= Levels::MinTapPixels;
    if (!framable) {
        err << Fault{name, "",
                     "unframeable: the camera cannot frame the board for a finger: framed on a " +
                         ReferenceScreen() + " screen, a spot's tap box shows " +
                         std::to_string(static_cast<int>(narrowest)) + " px wide, under the " +
                         std::to_string(static_cast<int>(Levels::MinTapPixels)) +
                         " px a finger needs; make the board smaller"}
                   .ToString()
            << "\n";
    }
    // The three results are joined only here, after their faults have been printed, so an author
    // sees spacing, view and size problems in one run.
    return spaced && outside.empty() && framable;
}

// Whether a loaded level can be won; prints why not. Returns whether it is clean.
bool SolveLevel(const GameData::LevelInfo& level, const std::filesystem::path& file, const std::string& name,
                const Checks& checks, std::ostream& out, std::ostream& err) {
    // The view is checked before the search and does not cut it short, so a badly framed level is
    // still reported as unwinnable or undecided when it is.
    const bool inView = CheckView(level, file, name, checks, err);
    const Levels::SolveResult solved = Levels::Solve(level, BudgetOf(ValidateSeconds));
    switch (solved.verdict) {
    case Levels::Verdict::Winnable:
        // The ok line is held back when the view check failed. CheckView has already printed the
        // reasons, and a winnable verdict alone does not make the level clean.
        if (inView) {
            out << name << ": ok (" << level.locationSpots.size() << " cells, winnable in "
                << solved.order.size() << " fights)\n";
        }
        return inView;
    case Levels::Verdict::Unwinnable:
        err << Fault{name, "", "unwinnable: the level cannot be won: " + solved.reason}.ToString() << "\n";
        return false;
    case Levels::Verdict::TooLarge:
        // Running out of budget proves nothing either way, so the level fails unless the caller
        // accepts undecided ones.
        if (!checks.allowUndecided) {
            err << Fault{name, "",
                         "undecided: whether the level can be won is not known: " + solved.reason +
                             " (--allow-undecided accepts such a level)"}
                       .ToString()
                << "\n";
            return false;
        }
        // The same text as the fault above, but marked as a note, since here the level may still
        // pass.
        err << Fault{name, "", "undecided: whether the level can be won is not known: " + solved.reason,
                     0,    0,  Fault::Severity::Note}
                   .ToString()
            << "\n";
        if (inView) {
            out << name << ": ok (" << level.locationSpots.size() << " cells)\n";
        }
        return inView;
    }
    // Reached only by a verdict outside the cases above, which then counts as not clean.
    return false;
}

// Checks one level file: its faults, and whether it can be won. Returns whether it is clean.
bool ValidateLevel(const std::filesystem::path& path, const std::string& name, const Checks& checks,
                   std::ostream& out, std::ostream& err) {
    // The name is what messages call the level, while the path is what is opened and later framed
    // by the camera.
    const auto loaded = Content::ParseLevelFile(path, name);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    // The order of the test matters: the value is dereferenced only after Ok() has held, so a file
    // with faults is never given to the solver.
    return loaded.Ok() && SolveLevel(*loaded.value, path, name, checks, out, err);
}

// The level files a loaded pack's catalogue names, in its order.
std::vector<std::string> PackLevelFiles(const std::filesystem::path& dir) {
    // Reads the catalogue a second time to learn the file names, which the callers pair by index
    // with the levels of the pack they have loaded. A catalogue that cannot be parsed, or that has
    // no levels array, gives an empty list.
    std::vector<std::string> names;
    const std::filesystem::path catalogue = dir / "content.json";
    Content::JsonReader reader(catalogue.generic_string());
    const auto parsed = reader.ParseFile(catalogue);
    if (const auto* levels = parsed ? reader.ReadArray(*parsed, "", "levels") : nullptr) {
        for (std::size_t i = 0; i < levels->Size(); ++i) {
            const std::string place = Content::JsonReader::Index("levels", i);
            const auto file = reader.AsString((*levels)[i], place);
            const auto path = file ? Content::ResolvePackPath(dir, *file, reader, place) : std::nullopt;
            // An entry that does not resolve keeps its place as an empty string. Skipping it would
            // shift the later names onto the wrong levels: with entries A, bad, C, the third level
            // must still find C at index 2.
            names.push_back(path ? path->generic_string() : std::string());
        }
    }
    return names;
}

// The tap box of the pack's spots: the ground size of the spot template's box collider.
glm::vec2 TapBox(const GameData::ContentProvider& pack) {
    // Finds the collider in the template or its children and keeps x and z, leaving out the
    // height. A pack without a spot template or a collider gives a zero box, which switches off
    // the spacing and finger size checks.
    const auto* view = pack.LocationSpotView();
    const auto* box = view == nullptr ? nullptr : view->GetComponentInChildren<Engine::BoxCollider>();
    return box == nullptr ? glm::vec2(0.0f) : glm::vec2(box->size.x, box->size.z);
}

// The pack's own font, if it has one, is read as the game reads it (every glyph placed, none drawn).
bool FontIsUsable(const std::filesystem::path& dir, std::ostream& err) {
    // A pack without a font of its own passes, as there is nothing to read; a font that fails to
    // load makes the whole pack unclean.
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
    // Nothing below can run without the loaded pack, so its faults end the validation here, before
    // any extra files are looked at.
    if (!loaded.Ok()) {
        return false;
    }
    // checks is this function's own copy. It is filled in once the pack has loaded, so the
    // catalogue's levels and the extra files are held against the same camera and tap box.
    checks.packDir = dir;
    checks.tapBox = TapBox(*loaded.value);
    bool clean = FontIsUsable(dir, err);
    const std::vector<std::string> names = PackLevelFiles(dir);
    // Both lengths bound the loop, because the names come from a separate reading of the catalogue
    // and need not match the loaded levels in number.
    for (std::size_t i = 0; i < names.size() && i < loaded.value->Levels().size(); ++i) {
        // The call stands to the left of &&, so every level is checked even after one has failed.
        // With clean first, the first failure would silence the rest. These levels are already
        // parsed, so they go straight to SolveLevel.
        clean = SolveLevel(*loaded.value->Levels()[i], names[i], names[i], checks, out, err) && clean;
    }
    const std::filesystem::path catalogue = dir / "content.json";
    out << catalogue.generic_string() << ": ok (" << loaded.value->Levels().size() << " levels)\n";
    for (const std::string& file : files) {
        // Extra files have not been parsed with the pack, so they take the longer way through
        // ValidateLevel, which parses them first.
        clean = ValidateLevel(file, file, checks, out, err) && clean;
    }
    return clean;
}

// Passes ownership of the parsed level to the caller. Callers test it for null and give up with
// exit code 1, adding no message because the faults are printed here.
std::unique_ptr<GameData::LevelInfo> LoadLevel(const std::string& file, std::ostream& err) {
    auto loaded = Content::ParseLevelFile(file);
    Print(loaded.faults, err);
    Print(loaded.notes, err);
    return std::move(loaded.value);
}

} // namespace

// Picks what to check: a pack with any files beside it when a folder is given, the bundled pack
// when nothing is given, and otherwise the files alone. Returns 0 when everything checked is
// clean, 1 when something is not, and 2 when there is nothing to check.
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
        // Level files given together with a pack are checked against that pack's camera, not the
        // bundled one's.
        return ValidatePack(packDir, options.files, checks, out, err) ? 0 : 1;
    }
    // Level files alone are framed by the bundled pack's camera.
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto pack = Content::LoadPack(PlayCommand::DefaultContentDir());
    // If the bundled pack does not load, packDir stays empty and the tap box zero. The files are
    // then parsed and solved without the spacing and view checks.
    if (pack.Ok()) {
        checks.packDir = PlayCommand::DefaultContentDir();
        checks.tapBox = TapBox(*pack.value);
    }
    bool clean = true;
    for (const std::string& file : options.files) {
        // As in ValidatePack, the check comes before clean so that a failure does not stop the
        // files after it from being checked.
        clean = ValidateLevel(file, file, checks, out, err) && clean;
    }
    return clean ? 0 : 1;
}

namespace {

// A win rate to three places; one too small to show so is written with its first digits.
std::string Rate(double rate) {
    // For example, 0.25 gives "0.250" and 0.0002 gives "0.000 (2.0e-04)". The limit of 0.0005 is
    // half of the last place shown, below which three places round to zero. A true zero gets no
    // addition, so the two can be told apart.
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << rate;
    if (rate > 0.0 && rate < 0.0005) {
        text << " (" << std::scientific << std::setprecision(1) << rate << ")";
    }
    return text.str();
}

// Measures the level along the order the solver found and prints what the measuring reached: a
// reason when nothing was measured, "unknown" when there were too many states, exact figures
// otherwise. The verdict in result decides which lines make sense at all.
void PrintStats(const GameData::LevelInfo& level, const Levels::SolveResult& result,
                Levels::SearchBudget budget, std::ostream& out) {
    using Reach = Levels::LevelStats::Reach;
    const Levels::LevelStats stats = Levels::MeasureLevel(level, result.order, budget);
    if (stats.reach == Reach::NotMeasured) {
        out << "  measures: not measured: " << stats.why << "\n";
        return;
    }
    if (stats.reach == Reach::Unknown) {
        // A level proved unwinnable has no orders or decisions to count, known or not.
        const bool winnable = result.verdict == Levels::Verdict::Winnable;
        const std::string unknown = "unknown (over " + std::to_string(stats.states) + " states)";
        for (const char* measure :
             {"random win rate", "informed win rate", "real decisions", "winning orders"}) {
            // The two win rates are told from the other measures by their names ending in "rate",
            // so a renamed or added measure must keep to that. For a level not proved winnable,
            // only the rates are listed.
            if (winnable || std::string_view(measure).ends_with("rate")) {
                out << "  " << measure << ": " << unknown << "\n";
            }
        }
    } else {
        out << "  random win rate: " << Rate(stats.randomWinRate) << " (exact, over " << stats.states
            << " states)\n";
        out << "  informed win rate: " << Rate(stats.informedWinRate)
            << " (never starting a fight the fighter loses)\n";
        if (result.verdict == Levels::Verdict::Winnable) {
            out << "  real decisions: " << stats.decisions << "\n";
            // Without a real decision there is no wrong choice whose effect could be timed, so the
            // line is left out rather than showing zeros.
            if (stats.decisions > 0) {
                out << "  fights before a wrong choice shows: up to " << stats.longestBeforeWrongShows << ", "
                    << std::fixed << std::setprecision(1) << stats.meanBeforeWrongShows << std::defaultfloat
                    << " on average\n";
            }
            // When the count has overflowed, the stored number is not the true one, so a lower
            // bound is printed in its place.
            out << "  winning orders: "
                << (stats.ordersOverflow ? std::string("more than 2^64")
                                         : std::to_string(stats.winningOrders))
                << "\n";
        }
    }
    // Stands outside the branches above, so a winnable level shows its longest chain even when its
    // rates are unknown.
    if (result.verdict == Levels::Verdict::Winnable) {
        out << "  longest fight chain: " << stats.longestFightChain << "\n";
    }
}

} // namespace

// Returns 0 only for a level proved winnable. An unreadable file, an unwinnable level and an
// undecided one all give 1, and the printed verdict tells the last two apart.
int LevelsCommand::Solve(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& file = options.file;
    const bool stats = options.stats;
    const auto level = LoadLevel(file, err);
    if (level == nullptr) {
        return 1;
    }
    // Called once for the search and again for the measures, so each starts with a budget of its
    // own made from the same number of seconds.
    const auto budget = [&options] { return BudgetOf(options.seconds); };
    const Levels::SolveResult result = Levels::Solve(*level, budget());
    if (result.verdict != Levels::Verdict::Winnable) {
        out << file << ": " << Levels::ToString(result.verdict) << ": " << result.reason << "\n";
        // For a level not won, the order holds the longest attempt rather than a solution, and it
        // is labelled so.
        if (!result.order.empty()) {
            out << "  longest order tried: " << ShowOrder(result) << "\n";
        }
        if (stats) {
            PrintStats(*level, result, budget(), out);
        }
        return 1;
    }
    out << file << ": winnable in " << result.order.size() << " fights\n";
    out << "  start at spot " << level->spawnSpot.id << " with " << result.startHp << " HP\n";
    // hpAfter runs parallel to order: entry i is the fighter's HP after fight i. The printed
    // numbering starts at 1, and the HP in brackets is the enemy's.
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        const int id = result.order[i];
        out << "  " << i + 1 << ". spot " << id << " ("
            << level->locationSpots[static_cast<std::size_t>(id)]->unitsHP << " HP) -> " << result.hpAfter[i]
            << " HP\n";
    }
    out << "  order: " << ShowOrder(result) << "\n";
    // Plays two simple strategies on a level known to be winnable. One that wins suggests the
    // level asks for little planning; one that loses prints why. Neither result affects the exit
    // code.
    for (const auto& [choice, name] :
         {std::pair{Levels::GreedyChoice::WeakestFirst, "weakest first"},
          std::pair{Levels::GreedyChoice::StrongestBeatableFirst, "strongest beatable first"}}) {
        const Levels::SolveResult greedy = Levels::PlayGreedy(*level, choice);
        out << "  greedy (" << name
            << "): " << (greedy.verdict == Levels::Verdict::Winnable ? std::string("wins") : greedy.reason)
            << "\n";
    }
    if (stats) {
        PrintStats(*level, result, budget(), out);
    }
    return 0;
}

namespace {

// The generator's options from the command's, or the message saying which one is wrong.
std::optional<Levels::GeneratorOptions> GeneratorOptionsOf(const LevelsCommand::GenerateOptions& options,
                                                           std::string& wrong) {
    // Turns the command's text options into typed ones. Shape, band and decisions are set only
    // when they were asked for and otherwise keep the generator's own defaults. The first wrong
    // option ends the work, with its message in wrong.
    Levels::GeneratorOptions made;
    made.spots = options.spots;
    made.startHp = options.startHp;
    const auto difficulty = Levels::DifficultyNamed(options.difficulty);
    if (!difficulty) {
        wrong = "--difficulty must be easy, medium or hard, not \"" + options.difficulty + "\"";
        return std::nullopt;
    }
    made.difficulty = *difficulty;
    // --size is read only together with --shape; given alone it has no effect.
    if (!options.shape.empty()) {
        const auto kind = Levels::ShapeKindNamed(options.shape);
        int cols = 0;
        int rows = 0;
        char by = 0;
        std::istringstream size(options.size);
        // An unknown shape is reported before the size is looked at, with the list of names built
        // from ShapeKinds() so that it keeps up with the shapes there are.
        if (!kind) {
            std::string kinds;
            for (Levels::ShapeKind each : Levels::ShapeKinds()) {
                kinds += (kinds.empty() ? "" : ", ") + std::string(Levels::ToString(each));
            }
            wrong = "--shape must be one of " + kinds + ", not \"" + options.shape + "\"";
            return std::nullopt;
        }
        // "4x6" reads as 4, x, 6 and ends the text exactly. "4x" fails on the rows, "4*6" on the
        // separator, and "4x6x2" or a trailing blank on the end-of-text test. An empty --size
        // fails at the first number.
        if (!(size >> cols >> by >> rows) || by != 'x' || !size.eof()) {
            wrong = "--shape needs --size COLSxROWS (such as 4x6), not \"" + options.size + "\"";
            return std::nullopt;
        }
        made.shape = Levels::BoardShape{*kind, cols, rows};
    }
    if (!options.informed.empty()) {
        Levels::WinRateBand band{};
        char colon = 0;
        std::istringstream text(options.informed);
        // "0.1:0.3" gives low 0.1 and high 0.3. "0.3:0.1" and "0.2:0.2" are refused because the
        // band would be empty, and text left over after the second number is refused as well.
        if (!(text >> band.low >> colon >> band.high) || colon != ':' || !text.eof() || band.low < 0.0 ||
            band.high <= band.low) {
            wrong = "--informed must be LOW:HIGH with 0 <= LOW < HIGH (such as 0.1:0.3), not \"" +
                    options.informed + "\"";
            return std::nullopt;
        }
        made.band = band;
    }
    // A negative number stands for not given, so 0 remains a real request for no minimum of
    // decisions.
    if (options.decisions >= 0) {
        made.decisions = options.decisions;
    }
    return made;
}

} // namespace

// Writes one level to the named file, or with a count, numbered levels into the named folder.
// Returns 2 for a wrong option, found before anything is created, and 1 when a level cannot be
// made or written. The first failure ends the run and leaves the files already written in place.
int LevelsCommand::Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err) {
    std::string wrong;
    const auto asked = GeneratorOptionsOf(options, wrong);
    if (!asked) {
        err << "levels generate: " << wrong << "\n";
        return 2;
    }
    const std::filesystem::path output(options.output);
    std::error_code error;
    if (options.count > 0) {
        // A folder that already exists is no error here. The error_code form reports a failure
        // instead of throwing, so it can be printed with the folder's name.
        std::filesystem::create_directories(output, error);
        if (error) {
            err << options.output << ": cannot make the folder: " << error.message() << "\n";
            return 1;
        }
    }
    // A count of 0 means that --count was not given: one level is made, and output is taken as a
    // file.
    const int levels = std::max(options.count, 1);
    const int digits = static_cast<int>(std::to_string(levels).size());
    for (int i = 0; i < levels; ++i) {
        Levels::GeneratorOptions made = *asked;
        // Level i depends only on the options and on seed + i, so with --seed 5 the third level is
        // the one that seed 7 alone would give.
        made.seed = options.seed + static_cast<std::uint64_t>(i);
        const Levels::GeneratedLevel generated = Levels::GenerateLevel(made);
        if (generated.level == nullptr) {
            err << "levels generate: seed " << made.seed << ": " << generated.failure << "\n";
            return 1;
        }
        std::ostringstream number;
        // Pads the number to the width of the count, and to at least two digits, so that names
        // sort in level order: a count of 5 starts at level01.json, a count of 150 at
        // level001.json.
        number << std::setw(std::max(digits, 2)) << std::setfill('0') << i + 1;
        const std::filesystem::path file =
            options.count > 0 ? output / ("level" + number.str() + ".json") : output;
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << Levels::WriteLevelJson(*generated.level);
        // Closing flushes what is still buffered, so the test that follows also catches a write
        // that fails only at the end, such as on a full disk.
        stream.close();
        if (!stream) {
            err << file.generic_string() << ": cannot write the level\n";
            return 1;
        }
        // A board that matches no known shape is described by its columns and rows instead.
        const auto shape = Levels::ShapeOf(*generated.level);
        out << file.generic_string() << ": seed " << made.seed << ", " << generated.solved.order.size()
            << " enemy spots on "
            << (shape ? shape->Name()
                      : std::to_string(generated.level->spotsXSize) + "x" +
                            std::to_string(generated.level->spotsYSize))
            << ", " << Levels::ToString(made.difficulty) << ", start " << generated.solved.startHp
            << " HP, informed win rate " << Rate(generated.stats.informedWinRate) << ", random win rate "
            << Rate(generated.randomWinRate) << ", " << generated.stats.decisions
            << " real decisions, winning order: " << ShowOrder(generated.solved) << "\n";
    }
    return 0;
}

// Prints one row per level of the pack. Returns 2 when no pack is found and 1 when it does not
// load; a level that is unwinnable or undecided still gets its row and does not change the exit
// code.
int LevelsCommand::Table(const TableOptions& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path dir = options.contentDir;
    if (dir.empty()) {
        const auto bundled = BundledFiles::ContentDir();
        if (!bundled) {
            err << "levels table: no bundled content pack in " << BundledFiles::ContentCandidatesText()
                << "; give --content DIR\n";
            return 2;
        }
        dir = *bundled;
    }
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto loaded = Content::LoadPack(dir);
    Print(loaded.faults, err);
    if (!loaded.Ok()) {
        return 1;
    }
    const std::vector<std::string> names = PackLevelFiles(dir);
    out << "| Level | Shape | Enemy spots | Start HP | Informed win rate | Real decisions | Random win rate "
           "|\n"
        << "|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < loaded.value->Levels().size(); ++i) {
        const GameData::LevelInfo& level = *loaded.value->Levels()[i];
        const Levels::SearchBudget budget = BudgetOf(options.seconds);
        const Levels::SolveResult solved = Levels::Solve(level, budget);
        const Levels::LevelStats stats = Levels::MeasureLevel(level, solved.order, budget);
        const auto shape = Levels::ShapeOf(level);
        // The figures are shown only when the measuring was exact; otherwise the three measured
        // columns say "unknown", so that unfinished numbers are not taken for results.
        const bool exact = stats.reach == Levels::LevelStats::Reach::Exact;
        // The names come from a separate reading of the catalogue, so the index is checked first.
        // A level without a name gets an empty cell rather than being dropped.
        out << "| " << std::filesystem::path(i < names.size() ? names[i] : "").filename().generic_string()
            << " | "
            << (shape ? shape->Name()
                      : "free-form " + std::to_string(level.spotsXSize) + "x" +
                            std::to_string(level.spotsYSize))
            << " | " << Levels::SolverBoard(level).Count() << " | " << level.spawnSpot.unitsHP << " | "
            << (exact ? Rate(stats.informedWinRate) : "unknown") << " | "
            << (exact ? std::to_string(stats.decisions) : "unknown") << " | "
            << (exact ? Rate(stats.randomWinRate) : "unknown") << " |\n";
    }
    return 0;
}

// Draws the board together with the solver's result. An unwinnable or undecided level is still
// drawn and returns 0, its verdict shown in the closing line; 1 means that the level could not be
// read or the picture not written.
int LevelsCommand::Render(const std::string& file, const std::string& output, std::ostream& out,
                          std::ostream& err) {
    const auto level = LoadLevel(file, err);
    if (level == nullptr) {
        return 1;
    }
    // Runs under Solve's default budget, since this subcommand has no time option.
    const Levels::SolveResult result = Levels::Solve(*level);
    const std::string svg =
        Levels::RenderBoardSvg(*level, &result, std::filesystem::path(file).filename().generic_string());
    std::ofstream stream(output, std::ios::binary | std::ios::trunc);
    stream << svg;
    // Closed before the test, as in Generate, so that a failed flush is noticed.
    stream.close();
    if (!stream) {
        err << output << ": cannot write the picture\n";
        return 1;
    }
    out << "wrote " << output << " (" << Levels::ToString(result.verdict) << ")\n";
    return 0;
}

// Declares the subcommands and their options. Parsing fills the shared options first and then runs
// the chosen subcommand's callback, which writes to the standard streams and sets exitCode. The
// referenced exitCode must therefore outlive the parse.
void LevelsCommand::Register(CLI::App& app, int& exitCode) {
    struct Options {
        ValidateOptions validate;
        GenerateOptions generate;
        SolveOptions solve;
        TableOptions table;
        std::string file;
        std::string output;
    };
    // Each callback keeps its own share of the options, because they are read after Register has
    // returned.
    auto options = std::make_shared<Options>();

    CLI::App* levels =
        app.add_subcommand("levels", "Tools for level authors: validate, solve, render and generate levels");
    // Exactly one subcommand must be given; levels on its own is a usage error.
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
    solve->add_option("file", options->solve.file, "Level file (JSON)")->required();
    solve->add_flag("--stats", options->solve.stats,
                    "Also measure the level: random and informed win rates, real decisions, winning "
                    "orders, longest fight chain");
    // The lower limit is one millisecond, the finest step BudgetOf counts in, so an accepted value
    // never rounds down to no time at all. The upper limit is one day.
    solve
        ->add_option("--time-limit", options->solve.seconds,
                     "Seconds the search, and then the measures, may take (default 10)")
        ->check(CLI::Range(0.001, 86400.0));
    solve->callback(
        [options, &exitCode] { exitCode = LevelsCommand::Solve(options->solve, std::cout, std::cerr); });

    CLI::App* table = levels->add_subcommand(
        "table", "Print the pack's levels with their shape and measures as a Markdown table");
    table->add_option("--content", options->table.contentDir, "Content pack folder holding content.json")
        ->check(CLI::ExistingDirectory);
    table->callback([options, &exitCode] { exitCode = Table(options->table, std::cout, std::cerr); });

    CLI::App* render = levels->add_subcommand("render", "Draw a level's board as an SVG picture");
    render->add_option("file", options->file, "Level file (JSON)")->required();
    render->add_option("-o,--output", options->output, "SVG file to write")->required();
    render->callback([options, &exitCode] {
        exitCode = LevelsCommand::Render(options->file, options->output, std::cout, std::cerr);
    });

    CLI::App* generate = levels->add_subcommand(
        "generate", "Make winnable levels on the board grid; the same options always give the same files");
    generate->add_option("--seed", options->generate.seed, "Seed of the first level (default 1)");
    generate->add_option("--spots", options->generate.spots, "Enemy spots a level (default 16)")
        ->check(CLI::Range(1, Levels::MaxGeneratedSpots));
    generate->add_option("--difficulty", options->generate.difficulty,
                         "easy, medium or hard (default medium)");
    generate->add_option("--shape", options->generate.shape,
                         "grid, ring, tree, cross, bridge, hub or boss (with --size; default a grid "
                         "holding --spots)");
    generate->add_option("--size", options->generate.size, "The shape's columns and rows, such as 4x6");
    generate->add_option("--informed", options->generate.informed,
                         "Band LOW:HIGH of the informed win rate (default the difficulty's)");
    // The range starts at 0, so the negative value that GeneratorOptionsOf reads as not given
    // cannot be typed by a user.
    generate
        ->add_option("--decisions", options->generate.decisions,
                     "Fewest real decisions (default the difficulty's)")
        ->check(CLI::Range(0, 1000));
    generate
        ->add_option("--start-hp", options->generate.startHp,
                     "The fighter's starting hit points (default drawn from the seed)")
        ->check(CLI::Range(1, 1000000));
    // The range starts at 1, which leaves 0 to mean not given. --count 1 therefore still makes a
    // folder holding level01.json, whereas leaving the option out writes a single file.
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
