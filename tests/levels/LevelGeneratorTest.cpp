/*
 * Runs the level generator over sizes, difficulties, shapes and seeds, and checks its results by
 * independent means: the level is written as JSON, parsed back, solved and measured again, and the
 * outcome is compared with what the generator reported. Other tests hold the drawn roads to the
 * outline of their shape, and the difficulty rules to hand-made levels whose reason for refusal is
 * known. The last one works out the statistics on two four-spot boards small enough to follow by
 * hand, which gives the measures used by the other tests a footing of their own.
 */
#include "levels/LevelGenerator.h"
#include "content/LevelParser.h"
#include "levels/BoardShape.h"
#include "levels/LevelStats.h"
#include "levels/LevelWriter.h"
#include "levels/Solver.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Levels::Difficulty;

// Sets no shape and no band, so these stay at the request's defaults and the difficulty alone says
// how hard the level should be.
Levels::GeneratedLevel Make(std::uint64_t seed, int spots, Difficulty difficulty) {
    return Levels::GenerateLevel({.seed = seed, .spots = spots, .difficulty = difficulty});
}

// Roads join grid neighbours only (so they cannot cross), and every spot sits on its grid place.
void ExpectOnTheGrid(const GameData::LevelInfo& level) {
    for (const auto& spot : level.locationSpots) {
        // Ids must run along the rows for this to hold. With four columns, ids 3 and 4 are
        // neighbours in number but lie at (3, 0) and (0, 1), a distance of 4, so a road between
        // them fails; 3 and 7 are one row apart and pass.
        const int col = spot->id % level.spotsXSize;
        const int row = spot->id / level.spotsXSize;
        EXPECT_FLOAT_EQ(spot->position.x, (static_cast<float>(col) - (level.spotsXSize - 1) / 2.0f) * 3.0f);
        EXPECT_FLOAT_EQ(spot->position.z, (static_cast<float>(row) - (level.spotsYSize - 1) / 2.0f) * 3.0f);
        for (int to : spot->connectedSpotsIds) {
            const int distance =
                std::abs(to % level.spotsXSize - col) + std::abs(to / level.spotsXSize - row);
            EXPECT_EQ(distance, 1) << "road " << spot->id << "-" << to;
        }
    }
}

// The number of spots asked for leaves out the spawn, so it equals the number of fights in the
// solved order. Sizes 1 to 8 are built for easy only, 9 and 12 for easy and medium, and 13 and up
// for all three: 17 of the 27 pairs give a level, and the other 10 must be refused.
TEST(LevelGenerator, LevelsLoadCleanAreWinnableAndLieOnTheGrid) {
    for (const int spots : {1, 2, 5, 8, 9, 12, 13, 23, 47}) {
        for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
            SCOPED_TRACE(std::to_string(spots) + " spots, " + Levels::ToString(difficulty));
            const auto made = Make(3, spots, difficulty);
            // A board this small has too few choices to be lost often by a player who looks first.
            if ((spots < 9 && difficulty != Difficulty::Easy) ||
                (spots < 13 && difficulty == Difficulty::Hard)) {
                // A refusal is a null level together with a reason that tells the user which
                // options to change; both halves are checked.
                EXPECT_EQ(made.level, nullptr);
                EXPECT_NE(made.failure.find("try more --spots or an easier --difficulty"), std::string::npos)
                    << made.failure;
                continue;
            }
            // Fatal, because the level is dereferenced on the next step; the generator's reason is
            // printed instead.
            ASSERT_NE(made.level, nullptr) << made.failure;
            // What is written reads back as the same level, without a fault or a note.
            const std::string text = Levels::WriteLevelJson(*made.level);
            const auto loaded = Content::ParseLevelText(text, "generated.json");
            ASSERT_TRUE(loaded.Ok() && loaded.notes.empty())
                << (loaded.faults.empty() ? loaded.notes[0].ToString() : loaded.faults[0].ToString());
            // Writing the parsed level again and comparing the texts covers each field the writer
            // puts out, without needing an equality for levels.
            EXPECT_EQ(Levels::WriteLevelJson(*loaded.value), text);
            ExpectOnTheGrid(*loaded.value);

            const Levels::SolveResult solved = Levels::Solve(*loaded.value);
            ASSERT_EQ(solved.verdict, Levels::Verdict::Winnable) << solved.reason;
            // Solving the parsed copy must give the very order the generator stored, so the solver
            // has to be deterministic and the file must lose nothing that it depends on.
            EXPECT_EQ(solved.order, made.solved.order);
            EXPECT_EQ(solved.order.size(), static_cast<std::size_t>(spots));
            const Levels::LevelStats stats = Levels::MeasureLevel(*loaded.value, solved.order);
            // Plain equality of doubles is meant: the same level and order must lead through the
            // same arithmetic.
            EXPECT_EQ(stats.informedWinRate, made.stats.informedWinRate);
            if (spots >= 4) { // a smaller board may offer no choice at all
                EXPECT_EQ(Levels::MissedDifficulty(*loaded.value, stats, difficulty), "");
            }
        }
    }
}

// The shapes as the generator draws them: every cell of the outline a spot, read back as the same
// shape, no two roads crossing.
TEST(LevelGenerator, EveryShapeFillsItsOutlineWithRoadsThatNeverCross) {
    // Two segments cross when each one's ends lie strictly on opposite sides of the other. For
    // (0,0)-(3,3) and (0,3)-(3,0) the sides are 1 and -1, then -1 and 1, so both products are
    // negative. A shared end gives side 0 and does not count, which matters because roads meet at
    // their spots.
    const auto crosses = [](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
        const auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            return (cross > 0.0f) - (cross < 0.0f);
        };
        return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
    };
    for (const Levels::BoardShape shape : {Levels::BoardShape{Levels::ShapeKind::Grid, 2, 3},
                                           {Levels::ShapeKind::Grid, 6, 8},
                                           {Levels::ShapeKind::Ring, 4, 6},
                                           {Levels::ShapeKind::Tree, 4, 6},
                                           {Levels::ShapeKind::Cross, 4, 6},
                                           {Levels::ShapeKind::Bridge, 3, 5},
                                           {Levels::ShapeKind::Hub, 4, 5},
                                           {Levels::ShapeKind::Boss, 3, 4}}) {
        SCOPED_TRACE(shape.Name());
        // The band reaches from 0.0 past 1.0, so no win rate can be the cause of a refusal and the
        // test is about the shape alone.
        const auto made = Levels::GenerateLevel({.seed = 2,
                                                 .difficulty = Difficulty::Easy,
                                                 .shape = shape,
                                                 .band = Levels::WinRateBand{0.0, 1.01}});
        ASSERT_NE(made.level, nullptr) << made.failure;
        const GameData::LevelInfo& level = *made.level;
        // Checked first because the next line reads the name through the optional.
        ASSERT_TRUE(Levels::ShapeOf(level).has_value());
        EXPECT_EQ(Levels::ShapeOf(level)->Name(), shape.Name());
        std::vector<std::pair<glm::vec2, glm::vec2>> roads;
        for (const auto& spot : level.locationSpots) {
            // Works in both directions: a cell outside the outline must be empty, and one inside
            // must hold a spot.
            EXPECT_EQ(spot->IsEmptyCell(), !shape.Holds(spot->id % shape.cols, spot->id / shape.cols))
                << spot->id;
            for (int to : spot->connectedSpotsIds) {
                const auto& end = *level.locationSpots[static_cast<std::size_t>(to)];
                // The board lies in the x-z plane, so height is dropped. A road listed by both of
                // its spots is stored twice, once each way; the two copies lie on one line, give
                // side 0 and are not taken for a crossing.
                roads.emplace_back(glm::vec2(spot->position.x, spot->position.z),
                                   glm::vec2(end.position.x, end.position.z));
            }
        }
        for (std::size_t i = 0; i < roads.size(); ++i) {
            for (std::size_t j = i + 1; j < roads.size(); ++j) {
                EXPECT_FALSE(crosses(roads[i].first, roads[i].second, roads[j].first, roads[j].second))
                    << "road " << i << " crosses road " << j;
            }
        }
    }
    // Outlines the generator must turn down, with a null level and a reason, instead of drawing
    // some other board.
    for (const Levels::BoardShape unfit : {Levels::BoardShape{Levels::ShapeKind::Grid, 1, 3},
                                           {Levels::ShapeKind::Grid, 7, 8},
                                           {Levels::ShapeKind::Tree, 3, 6}}) {
        const auto made = Levels::GenerateLevel({.shape = unfit});
        EXPECT_EQ(made.level, nullptr) << unfit.Name();
        EXPECT_FALSE(made.failure.empty());
    }
}

// What each difficulty asks of a measured level, on the hand-made levels.
TEST(LevelGenerator, ADifficultyRefusesALevelOutsideItsBandOrWonByBothGreedyPlayers) {
    // One level under several difficulties shows both edges of a band: level09, at 0.125, fits
    // medium, is too low for easy (0.300) and too high for hard (0.100). The texts are matched in
    // part, so the wording of these pieces and the three decimals are part of the test.
    const struct {
        const char* file;
        Difficulty difficulty;
        const char* missed; // a piece of the reason, or "" when the level fits
    } cases[] = {
        {"level01.json", Difficulty::Easy, "real decisions, fewer than 1"},
        {"level04.json", Difficulty::Easy, ""},
        {"level09.json", Difficulty::Medium, ""},
        {"level09.json", Difficulty::Easy, "informed win rate 0.125 is below 0.300"},
        {"level09.json", Difficulty::Hard, "informed win rate 0.125 is not below 0.100"},
        {"level01.json", Difficulty::Medium, "both greedy players win it"},
        {"level05.json", Difficulty::Medium, "it has 2 real decisions, fewer than 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + Levels::ToString(c.difficulty));
        const auto loaded = Content::ParseLevelFile(std::string(SPOTFIGHT_CONTENT_DIR "/levels/") + c.file);
        ASSERT_TRUE(loaded.Ok());
        const Levels::LevelStats stats =
            Levels::MeasureLevel(*loaded.value, Levels::Solve(*loaded.value).order);
        const std::string missed = Levels::MissedDifficulty(*loaded.value, stats, c.difficulty);
        // A fitting level needs its own branch: searching for an empty piece succeeds in every
        // text, so find would pass even when a reason was given.
        if (std::string(c.missed).empty()) {
            EXPECT_EQ(missed, "");
        } else {
            EXPECT_NE(missed.find(c.missed), std::string::npos) << missed;
        }
    }
}

TEST(LevelGenerator, OneSeedGivesOneLevelAndTwoSeedsTwo) {
    const auto first = Make(11, 16, Difficulty::Hard);
    const auto again = Make(11, 16, Difficulty::Hard);
    const auto other = Make(12, 16, Difficulty::Hard);
    // All three are dereferenced below, so any refusal has to end the test.
    ASSERT_TRUE(first.level && again.level && other.level);
    EXPECT_EQ(Levels::WriteLevelJson(*first.level), Levels::WriteLevelJson(*again.level));
    // The seed is the only difference between the requests, so unequal texts show that it reaches
    // the level.
    EXPECT_NE(Levels::WriteLevelJson(*first.level), Levels::WriteLevelJson(*other.level));
}

TEST(LevelGenerator, HarderLevelsAreWonLessOftenByAThinkingPlayer) {
    // The mean informed win rate over 34 levels of each difficulty falls from easy to hard.
    double mean[3] = {0.0, 0.0, 0.0};
    // Totals over all 34 levels, not means; they can be compared because each difficulty makes the
    // same number of levels of the same size.
    int oneWay[3] = {0, 0, 0};
    for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        // The enum value is used as an index, so Easy, Medium and Hard must stay 0, 1 and 2; the
        // comparisons at the end read the arrays in that order.
        const auto index = static_cast<std::size_t>(difficulty);
        for (std::uint64_t seed = 1; seed <= 34; ++seed) {
            const auto made = Make(seed, 16, difficulty);
            ASSERT_NE(made.level, nullptr) << made.failure;
            mean[index] += made.stats.informedWinRate / 34.0;
            for (const auto& spot : made.level->locationSpots) {
                for (int to : spot->connectedSpotsIds) {
                    const auto& back =
                        made.level->locationSpots[static_cast<std::size_t>(to)]->connectedSpotsIds;
                    // Adds one when the far spot does not list this one back. A road listed by
                    // both ends adds nothing, and a one-way road is counted once, from the spot
                    // that lists it.
                    oneWay[index] += std::find(back.begin(), back.end(), spot->id) == back.end();
                }
            }
        }
    }
    EXPECT_GT(mean[0], mean[1]);
    EXPECT_GT(mean[1], mean[2]);
    // Harder levels must also have more roads that cannot be walked back, not just a lower win
    // rate.
    EXPECT_LT(oneWay[0], oneWay[1]);
    EXPECT_LT(oneWay[1], oneWay[2]);
}

TEST(LevelStats, CountsWinningOrdersAndTheChainOfFights) {
    // Spawn 0 (10 HP) lists 1 and 2; 1 and 2 list each other and 3; 3 lists nothing back.
    const auto loaded = Content::ParseLevelText(
        R"({"spotsXSize": 4, "spotsYSize": 1,
            "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, 0], "connectedSpotsIds": [1, 2]},
            "locationSpots": [
              {"id": 0, "unitsHP": 10, "position": [0, 0, 0], "connectedSpotsIds": [1, 2]},
              {"id": 1, "unitsHP": 2, "position": [3, 0, 0], "connectedSpotsIds": [2, 3]},
              {"id": 2, "unitsHP": 3, "position": [6, 0, 0], "connectedSpotsIds": [1, 3]},
              {"id": 3, "unitsHP": 14, "position": [9, 0, 0], "connectedSpotsIds": [1]}]})",
        "stats.json");
    ASSERT_TRUE(loaded.Ok());
    const Levels::SolveResult solved = Levels::Solve(*loaded.value);
    // The fighter gains the hit points of each beaten spot: 10 + 2 = 12 after spot 1, then 12 + 3
    // = 15 after spot 2, enough for the 14 of spot 3. The measures below depend on this order, so
    // another one ends the test.
    ASSERT_EQ(solved.order, (std::vector<int>{1, 2, 3}));
    const Levels::LevelStats stats = Levels::MeasureLevel(*loaded.value, solved.order);
    // 1-2-3 and 2-1-3 win; taking 3 early loses (10 or 12 HP against 14).
    EXPECT_EQ(stats.winningOrders, 2U);
    // Not capped means the count of two is complete and not merely where the search stopped.
    EXPECT_FALSE(stats.ordersCapped);
    // 3 could not be won before 2 (it has 14 HP, the fighter had 12 before fighting 2).
    EXPECT_EQ(stats.longestFightChain, 2U);
    // First 1 or 2, then the other (winning) or 3 (losing) by even chances: half the random plays
    // win; a player who never starts a fight they lose always wins, with no decision to make.
    EXPECT_EQ(stats.reach, Levels::LevelStats::Reach::Exact);
    EXPECT_DOUBLE_EQ(stats.randomWinRate, 0.5);
    EXPECT_DOUBLE_EQ(stats.informedWinRate, 1.0);
    EXPECT_EQ(stats.decisions, 0);

    // Spawn 0 lists 1 and 2; 1 leads to 2, 2 to 3 and 3 back to 2: fighting 2 first wins 3 next and
    // then strands the fighter, one fight after the wrong choice.
    const auto trap = Content::ParseLevelText(
        R"({"spotsXSize": 4, "spotsYSize": 1,
            "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, 0], "connectedSpotsIds": [1, 2]},
            "locationSpots": [
              {"id": 0, "unitsHP": 10, "position": [0, 0, 0], "connectedSpotsIds": [1, 2]},
              {"id": 1, "unitsHP": 1, "position": [3, 0, 0], "connectedSpotsIds": [2]},
              {"id": 2, "unitsHP": 1, "position": [6, 0, 0], "connectedSpotsIds": [3]},
              {"id": 3, "unitsHP": 1, "position": [9, 0, 0], "connectedSpotsIds": [2]}]})",
        "trap.json");
    ASSERT_TRUE(trap.Ok());
    const Levels::LevelStats trapped = Levels::MeasureLevel(*trap.value, Levels::Solve(*trap.value).order);
    // Only 1-2-3 wins, with 10, 11 and 12 hit points against 1 each time. Strength never decides
    // here, so the one real decision is which way to leave the spawn, and an even choice gives
    // 0.5.
    EXPECT_EQ(trapped.winningOrders, 1U);
    EXPECT_DOUBLE_EQ(trapped.informedWinRate, 0.5);
    EXPECT_EQ(trapped.decisions, 1);
    EXPECT_EQ(trapped.longestBeforeWrongShows, 1);
    // With a single wrong choice on the board, the mean equals the longest.
    EXPECT_DOUBLE_EQ(trapped.meanBeforeWrongShows, 1.0);

    // Past its budget of states a measure is not known, and says so.
    const Levels::LevelStats unknown = Levels::MeasureLevel(*trap.value, {}, Levels::SearchBudget::States(2));
    // Two states are too few even for this board. Reach has to be looked at before the rates are
    // used, and the count of orders is marked as capped too.
    EXPECT_EQ(unknown.reach, Levels::LevelStats::Reach::Unknown);
    EXPECT_TRUE(unknown.ordersCapped);
}

} // namespace
