#include "content/LevelTestText.h"

#include "content/LevelParser.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Levels::Verdict;
using LevelTest::Spot;

std::unique_ptr<GameData::LevelInfo> Load(const std::string& text) {
    auto result = Content::ParseLevelText(text, "fixture.json");
    EXPECT_TRUE(result.Ok()) << (result.faults.empty() ? "" : result.faults[0].ToString());
    return std::move(result.value);
}

struct SolverCase {
    const char* name;
    int spawnHp;
    std::vector<Spot> spots; // spot 0 is the spawn
    Verdict verdict;
    std::vector<int> order;  // expected winning order, when winnable
    const char* reason = ""; // a piece of the reason, when not
};

// clang-format off
const SolverCase SolverCases[] = {
    {"a line", 10, {{10, {1}}, {5, {0, 2}}, {12, {1}}}, Verdict::Winnable, {1, 2}},
    {"the weak branch first", 10, {{10, {1, 2}}, {15, {0, 2}}, {7, {0, 1}}}, Verdict::Winnable, {2, 1}},
    {"equal hit points lose", 10, {{10, {1}}, {10, {0}}}, Verdict::Unwinnable, {},
     "spot 1 has 10 HP, and even after every other fight the fighter has only 10"},
    // Spot 3 is reached only through spot 2, which the fighter meets with exactly its own 14 HP.
    {"equal after growing", 10, {{10, {1}}, {4, {2}}, {14, {3}}, {5, {2}}}, Verdict::Unwinnable, {},
     "at spot 1 with 14 HP, every fight left is lost (spot 2 has 14 HP)"},
    // From spot 1 either neighbour is a dead end: neither 2 nor 3 lists the other. Each is entered
    // from spot 1 only and leads only back to it, so both would have to be last.
    {"dead end", 10, {{10, {1}}, {3, {2, 3}}, {4, {1}}, {5, {1}}}, Verdict::Unwinnable, {},
     "from the start, 2 spots lead to no other unvisited spot"},
    // Spots 2 and 3 both lead only back to visited spots, and only one of them can be last.
    {"two dead ends", 10, {{10, {1}}, {3, {2, 3, 4}}, {4, {1}}, {5, {1}}, {1, {1, 2, 3}}}, Verdict::Unwinnable,
     {}, "2 spots lead to no other unvisited spot"},
    // Spot 3 is entered only from spot 1, which the fighter cannot come back to.
    {"unreachable after a move", 10, {{10, {1, 2}}, {1, {2, 3}}, {1, {1}}, {1, {1}}, {1, {}}}, Verdict::Winnable,
     {2, 1, 3}},
    {"dead end avoided by order", 10, {{10, {1}}, {3, {2, 3}}, {4, {1}}, {5, {1, 2}}}, Verdict::Winnable, {1, 3, 2}},
    {"nothing lists a spot", 10, {{10, {1}}, {3, {0}}, {4, {1}}}, Verdict::Unwinnable, {},
     "spot 2 is in no other spot's connections"},
};
// clang-format on

TEST(Solver, DecidesSmallLevels) {
    for (const SolverCase& c : SolverCases) {
        SCOPED_TRACE(c.name);
        const auto level = Load(LevelTest::LevelText(0, c.spawnHp, c.spots));
        ASSERT_NE(level, nullptr);
        const Levels::SolveResult result = Levels::Solve(*level);
        EXPECT_EQ(result.verdict, c.verdict) << result.reason;
        if (c.verdict == Verdict::Winnable) {
            EXPECT_EQ(result.order, c.order);
            EXPECT_TRUE(result.reason.empty());
        } else {
            EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        }
    }
}

TEST(Solver, ReportsHitPointsAfterEachFight) {
    const auto level = Load(LevelTest::LevelText(0, 10, {{10, {1, 2}}, {15, {0, 2}}, {7, {0, 1}}}));
    const Levels::SolveResult result = Levels::Solve(*level);
    ASSERT_EQ(result.verdict, Verdict::Winnable);
    EXPECT_EQ(result.startHp, 10);
    EXPECT_EQ(result.hpAfter, (std::vector<std::int64_t>{17, 32}));
}

TEST(Solver, OneWayRoadOnlyWorksOneWay) {
    // The spawn (10 HP) lists spots 1 (5 HP) and 2 (12 HP); spot 2 can only be beaten after spot 1, so
    // the road between them must be listed by spot 1.
    const auto forward = Load(LevelTest::LevelText(0, 10, {{10, {1, 2}}, {5, {2}}, {12, {0}}}));
    const Levels::SolveResult won = Levels::Solve(*forward);
    EXPECT_EQ(won.verdict, Verdict::Winnable);
    EXPECT_EQ(won.order, std::vector<int>({1, 2}));

    const auto backward = Load(LevelTest::LevelText(0, 10, {{10, {1, 2}}, {5, {0}}, {12, {1}}}));
    const Levels::SolveResult result = Levels::Solve(*backward);
    EXPECT_EQ(result.verdict, Verdict::Unwinnable);
    EXPECT_EQ(result.order, std::vector<int>({1}));
    EXPECT_NE(result.reason.find("spot 2 can no longer be reached"), std::string::npos) << result.reason;
}

TEST(Solver, FirstMoveUsesTheSpawnRecordsList) {
    // Empty cells take no part: spot 2 is listed by the spawn but lists nothing itself.
    const auto level = Load(LevelTest::LevelText(0, 10, {{10, {2, 1}}, {5, {0}}, {50, {}}}));
    const Levels::SolveResult result = Levels::Solve(*level);
    EXPECT_EQ(result.verdict, Verdict::Winnable);
    EXPECT_EQ(result.order, std::vector<int>({1}));
}

TEST(Solver, SaysPlainlyWhenABoardIsTooLarge) {
    // 65 enemies in a line: more than the search decides.
    std::vector<Spot> line;
    line.push_back({10, {1}});
    for (int i = 1; i <= 65; ++i) {
        line.push_back({1, i < 65 ? std::vector<int>{i + 1} : std::vector<int>{i - 1}});
    }
    const auto large = Load(LevelTest::LevelText(0, 10, line));
    const Levels::SolveResult tooMany = Levels::Solve(*large);
    EXPECT_EQ(tooMany.verdict, Verdict::TooLarge);
    EXPECT_NE(tooMany.reason.find("65 enemy spots"), std::string::npos) << tooMany.reason;

    // A board that loses everywhere, with a budget far too small to see that.
    std::vector<Spot> star;
    star.push_back({100, {}});
    for (int i = 1; i <= 12; ++i) {
        star[0].connections.push_back(i);
        std::vector<int> others;
        for (int j = 1; j <= 12; ++j) {
            if (j != i) {
                others.push_back(j);
            }
        }
        star.push_back({1, others});
    }
    star.push_back({5000, {1}}); // listed by spot 1 only, and stronger than everything together
    star[1].connections.push_back(13);
    const auto level = Load(LevelTest::LevelText(0, 100, star));
    EXPECT_EQ(Levels::Solve(*level).verdict, Verdict::Unwinnable);
    star.back().hp = 105; // beatable only after 6 fights, and only from spot 1
    const auto budgeted = Load(LevelTest::LevelText(0, 100, star));
    const Levels::SolveResult gaveUp = Levels::Solve(*budgeted, 50);
    EXPECT_EQ(gaveUp.verdict, Verdict::TooLarge);
    EXPECT_NE(gaveUp.reason.find("50 states"), std::string::npos) << gaveUp.reason;
    EXPECT_EQ(Levels::Solve(*budgeted).verdict, Verdict::Winnable);
}

TEST(Solver, IgnoresIdsOutsideTheBoardOfAnUncheckedLevel) {
    GameData::LevelInfo level;
    level.spawnSpot.id = 0;
    level.spawnSpot.unitsHP = 10;
    level.spawnSpot.connectedSpotsIds = {-3, 1, 99};
    for (int i = 0; i < 2; ++i) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = i;
        spot->unitsHP = i == 0 ? 10 : 5;
        spot->connectedSpotsIds = {7, -1};
        level.locationSpots.push_back(std::move(spot));
    }
    const Levels::SolveResult result = Levels::Solve(level);
    EXPECT_EQ(result.verdict, Verdict::Winnable);
    EXPECT_EQ(result.order, std::vector<int>({1}));
}

TEST(Solver, GreedyPlayersCanLoseWhereLookingAheadWins) {
    // Spot 1 (3 HP) is a dead end: weakest first takes it and is stuck; spot 2 first wins.
    const auto trap = Load(LevelTest::LevelText(0, 10, {{10, {1, 2}}, {3, {0}}, {8, {1}}}));
    EXPECT_EQ(Levels::Solve(*trap).verdict, Verdict::Winnable);
    const Levels::SolveResult weakest = Levels::PlayGreedy(*trap, Levels::GreedyChoice::WeakestFirst);
    EXPECT_EQ(weakest.verdict, Verdict::Unwinnable);
    EXPECT_EQ(weakest.order, std::vector<int>({1}));
    const Levels::SolveResult strongest =
        Levels::PlayGreedy(*trap, Levels::GreedyChoice::StrongestBeatableFirst);
    EXPECT_EQ(strongest.verdict, Verdict::Winnable);
    EXPECT_EQ(strongest.order, std::vector<int>({2, 1}));
}

} // namespace

namespace {

// A full grid with two-way roads between grid neighbours; every enemy has 1 HP.
std::string GridLevel(int cols, int rows, int spawn) {
    std::vector<Spot> spots;
    for (int cell = 0; cell < cols * rows; ++cell) {
        const int col = cell % cols;
        const int row = cell / cols;
        std::vector<int> around;
        for (const auto& [dc, dr] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
            if (col + dc >= 0 && col + dc < cols && row + dr >= 0 && row + dr < rows) {
                around.push_back((row + dr) * cols + col + dc);
            }
        }
        spots.push_back({1, around});
    }
    return LevelTest::LevelText(spawn, 100, spots);
}

TEST(Solver, ProvesTheColourCountOfAGridBoard) {
    // 7x7: 25 cells of the corners' colour, 24 of the other. From a cell of the smaller colour no
    // walk covers the board; from a corner one does.
    const auto minority = Load(GridLevel(7, 7, 1));
    const Levels::SolveResult unwinnable = Levels::Solve(*minority);
    EXPECT_EQ(unwinnable.verdict, Verdict::Unwinnable);
    EXPECT_NE(unwinnable.reason.find("two alternating colours"), std::string::npos) << unwinnable.reason;
    EXPECT_LT(unwinnable.statesExamined, 10U);

    const auto corner = Load(GridLevel(7, 7, 0));
    EXPECT_EQ(Levels::Solve(*corner).verdict, Verdict::Winnable);

    // 3x3 from the middle of an edge: 5 spots of the other colour, 3 of its own.
    const auto small = Load(GridLevel(3, 3, 1));
    EXPECT_NE(Levels::Solve(*small).reason.find("need 4 of the spawn's colour, but 3 are left"),
              std::string::npos);
}

} // namespace
