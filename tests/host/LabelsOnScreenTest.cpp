// Hit-point labels and direction marks as a player reads them, on every bundled board and on generated
// ones, at the screen shapes of phones, tablets and desktops, by `dump`'s rectangles: each number
// stands by its own spot, none hides a move arrow or a one-way mark, and a tap on a number plays its
// spot.
#include "data/LevelInfo.h"
#include "engine/core/Format.h"
#include "engine/json/Json.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelWriter.h"
#include "support/DumpLine.h"
#include "support/TempPath.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ScreenBox;
using TestSupport::ShownObject;

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{720, 1280}, {1080, 2340}, {1536, 2048}, {1280, 720}};
// Boards 0 to 19 get the seeds 100 to 119 and 13 to 32 spots.
constexpr int kGenerated = 20;

// The pack's levels as its catalogue lists them, then generated boards of growing size and every
// difficulty, written beside the test.
std::vector<fs::path> Boards(const fs::path& dir) {
    std::vector<fs::path> boards;
    std::stringstream catalogue;
    catalogue << std::ifstream(fs::path(SPOTFIGHT_CONTENT_DIR) / "content.json").rdbuf();
    const Engine::Json pack = Engine::Json::Parse(catalogue.str()).value_or(Engine::Json());
    for (const Engine::Json& level : pack["levels"].Elements())
        boards.push_back(fs::path(SPOTFIGHT_CONTENT_DIR) / level.AsString());
    fs::create_directories(dir);
    constexpr Levels::Difficulty kDifficulties[] = {Levels::Difficulty::Easy, Levels::Difficulty::Medium,
                                                    Levels::Difficulty::Hard};
    for (int i = 0; i < kGenerated; ++i) {
        Levels::GeneratorOptions options;
        options.seed = static_cast<std::uint64_t>(100 + i);
        options.spots = 13 + i;
        // The difficulties take turns: boards 0, 1 and 2 are easy, medium and hard, and board 3 is
        // easy again.
        options.difficulty = kDifficulties[i % 3];
        const Levels::GeneratedLevel made = Levels::GenerateLevel(options);
        if (!made.level) {
            // Recorded without stopping, so the remaining boards are still built and checked.
            ADD_FAILURE() << "no generated level for seed " << options.seed << ": " << made.failure;
            continue;
        }
        boards.push_back(dir / Engine::Format("generated{:02}.json", i));
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a session opens it.
        std::ofstream(boards.back()) << Levels::WriteLevelJson(*made.level);
    }
    return boards;
}

// Returns a session with PLAY already pressed, ready for a dump or a tap on the board. Null stands
// for a failed opening as well as for a refused press.
std::unique_ptr<Host::GameSession> Open(const fs::path& level, Shape shape) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.pack.levelOverrides.push_back(level);
    options.width = shape.width;
    options.height = shape.height;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    if (!session)
        return nullptr;
    session->Start();
    Host::SessionProbe probe(*session);
    std::string error;
    if (!probe.Press(Host::ScreenButton::Start, error))
        return nullptr;
    session->Step(2);
    return session;
}

// The shown objects of one dump by kind. SpotUnder returns pointers into `spots`, so a board has
// to outlive them and stay unchanged meanwhile.
struct Board {
    std::vector<ShownObject> spots, labels, marks;
};

Board Read(const std::vector<std::string>& dump) {
    Board board;
    for (const ShownObject& shown : TestSupport::ShownObjects(dump)) {
        // Labels are matched by the end of the path because the part before it names their owner;
        // spots and marks must match in full. Other objects are left out.
        if (shown.path == "LocationSpotView")
            board.spots.push_back(shown);
        else if (shown.path.ends_with("/HpInfo"))
            board.labels.push_back(shown);
        else if (shown.path == "LocationArrows" || shown.path == "LocationRoadView/OneWay")
            board.marks.push_back(shown);
    }
    return board;
}

// Height is left out, so a label floating above its spot is still at distance zero: (1,5,2) and
// (4,0,6) are 5 apart, from 3 across and 4 deep.
float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Measured between the centres of the boxes, so their sizes do not count.
float Screen(const ScreenBox& a, const ScreenBox& b) {
    return glm::distance(glm::vec2(a.CentreX(), a.CentreY()), glm::vec2(b.CentreX(), b.CentreY()));
}

// The spot under a label's figure: the one nearest it on the ground.
const ShownObject* SpotUnder(const Board& board, const ShownObject& label) {
    // Stays null only when the board has no spots. The comparison is strict, so of two spots
    // equally near the first one stays.
    const ShownObject* under = nullptr;
    for (const ShownObject& spot : board.spots)
        if (under == nullptr ||
            Ground(spot.position, label.position) < Ground(under->position, label.position))
            under = &spot;
    return under;
}

std::string Describe(const ShownObject& s) {
    return Engine::Format("{} ({},{},{},{})", s.path, s.box.x0, s.box.y0, s.box.x1, s.box.y1);
}

bool Logged(const Host::GameSession& session, const std::string& part) {
    const auto& lines = session.LogLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

void ExpectLabelsReadRight(const Board& board, const std::string& where) {
    ASSERT_FALSE(board.labels.empty()) << where;
    for (const ShownObject& label : board.labels) {
        // The owner is found on the ground and then tested on the screen, two separate measures:
        // the camera's view could bring a label closer to a neighbour's spot than to its own.
        const ShownObject* own = SpotUnder(board, label);
        ASSERT_NE(own, nullptr) << where;
        // `own` points into this same list, so comparing addresses leaves out exactly that spot.
        // An equal distance to another spot fails too.
        for (const ShownObject& spot : board.spots)
            EXPECT_TRUE(&spot == own || Screen(label.box, own->box) < Screen(label.box, spot.box))
                << where << ": " << Describe(label) << " is as near " << Describe(spot) << " as its own "
                << Describe(*own);
        for (const ShownObject& mark : board.marks)
            EXPECT_FALSE(label.box.Intersects(mark.box))
                << where << ": " << Describe(label) << " over " << Describe(mark);
    }
    // The fighter's own number is never covered.
    const auto fighter = std::find_if(board.labels.begin(), board.labels.end(), [](const ShownObject& label) {
        return label.path == "PlayerView/HpInfo";
    });
    // Checked before the loop below dereferences it.
    ASSERT_NE(fighter, board.labels.end()) << where;
    for (const ShownObject& label : board.labels)
        EXPECT_TRUE(&label == &*fighter || !label.box.Intersects(fighter->box))
            << where << ": " << Describe(label) << " over the fighter's " << Describe(*fighter);
}

// A tap at the middle of the number of each spot the fighter may fight first makes it the target.
void ExpectLabelTapsPlayTheirSpots(const fs::path& file, Shape shape, const Board& board,
                                   const std::string& where) {
    // One game runs at a time: what the rules say of the board is read first.
    struct Move {
        // What the taps need to know of a spot, copied out because the session it is read from
        // ends with the block. `first` is true for an enemy spot that the spawn spot lists, other
        // than the spawn spot itself.
        glm::vec3 position;
        int id;
        bool first;
    };
    std::vector<Move> moves;
    {
        auto session = Open(file, shape);
        ASSERT_TRUE(session) << where;
        const GameData::LevelInfo& level = session->CurrentLevel();
        const GameData::LocationSpotInfo& spawn =
            *level.locationSpots[static_cast<std::size_t>(level.spawnSpot.id)];
        for (const auto& spot : level.locationSpots)
            moves.push_back({spot->position, spot->id,
                             spot->id != spawn.id && spawn.Lists(spot->id) && level.IsEnemySpotAt(spot->id)});
    }
    for (const ShownObject& label : board.labels) {
        const ShownObject* under = SpotUnder(board, label);
        // The dump gives positions to two decimals.
        const auto move = std::find_if(moves.begin(), moves.end(), [&](const Move& m) {
            // Rounding to two decimals shifts each coordinate by up to 0.005, about 0.007 across
            // the diagonal, so 0.02 leaves room for it.
            return Ground(m.position, under->position) < 0.02f;
        });
        ASSERT_NE(move, moves.end()) << where;
        // This also passes over the fighter's own label, as the spawn spot is not a first move.
        if (!move->first)
            continue;
        const int id = move->id;
        // Each label gets a new game, because a tap that sets a target changes the state the next
        // one would meet. The box measured earlier still fits, as the file and the shape are the
        // same.
        auto session = Open(file, shape);
        ASSERT_TRUE(session) << where;
        Host::SessionProbe(*session).TapPoint({label.box.CentreX(), label.box.CentreY()});
        EXPECT_TRUE(Logged(*session, Engine::Format("Location spot with id {} was set as a target", id)))
            << where << ": a tap on " << Describe(label) << " did not play spot " << id;
    }
}

TEST(LabelsOnScreen, EachNumberStandsByItsSpotKeepsOffTheMarksAndATapOnItPlaysTheSpot) {
    const fs::path dir = TestSupport::TempPath("spotfight-labels-on-screen");
    const std::vector<fs::path> boards = Boards(dir);
    for (const fs::path& file : boards) {
        for (const Shape& shape : kShapes) {
            const std::string where =
                Engine::Format("{} at {}x{}", file.filename().string(), shape.width, shape.height);
            auto session = Open(file, shape);
            ASSERT_TRUE(session) << where;
            const Board board = Read(Host::SessionProbe(*session).Dump());
            // Ends this game before the tap check opens its own; `board` keeps what was read from
            // the dump.
            session.reset();
            ExpectLabelsReadRight(board, where);
            ExpectLabelTapsPlayTheirSpots(file, shape, board, where);
        }
    }
    // After a failure the generated levels stay on disk, so the board named in the message can be
    // opened again.
    if (!HasFailure())
        fs::remove_all(dir);
}

} // namespace
