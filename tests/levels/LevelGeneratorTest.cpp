#include "levels/LevelGenerator.h"
#include "content/LevelParser.h"
#include "levels/LevelStats.h"
#include "levels/LevelWriter.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Levels::Difficulty;

Levels::GeneratedLevel Make(std::uint64_t seed, int spots, Difficulty difficulty) {
    return Levels::GenerateLevel({.seed = seed, .spots = spots, .difficulty = difficulty});
}

// Roads join grid neighbours only (so they cannot cross), and every spot sits on its grid place.
void ExpectOnTheGrid(const GameData::LevelInfo& level) {
    for (const auto& spot : level.locationSpots) {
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

TEST(LevelGenerator, LevelsLoadCleanAreWinnableAndLieOnTheGrid) {
    for (const int spots : {1, 2, 5, 16, 23, 40, 64}) {
        for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
            SCOPED_TRACE(std::to_string(spots) + " spots, " + Levels::ToString(difficulty));
            const auto made = Make(3, spots, difficulty);
            // A board this small has too few choices to be lost often by chance.
            if ((spots < 5 && difficulty != Difficulty::Easy) ||
                (spots < 8 && difficulty == Difficulty::Hard)) {
                EXPECT_EQ(made.level, nullptr);
                EXPECT_NE(made.failure.find("try more --spots or an easier --difficulty"), std::string::npos)
                    << made.failure;
                continue;
            }
            ASSERT_NE(made.level, nullptr) << made.failure;
            // What is written reads back as the same level, without a fault or a note.
            const std::string text = Levels::WriteLevelJson(*made.level);
            const auto loaded = Content::ParseLevelText(text, "generated.json");
            ASSERT_TRUE(loaded.Ok() && loaded.notes.empty())
                << (loaded.faults.empty() ? loaded.notes[0].ToString() : loaded.faults[0].ToString());
            EXPECT_EQ(Levels::WriteLevelJson(*loaded.value), text);
            ExpectOnTheGrid(*loaded.value);

            const Levels::SolveResult solved = Levels::Solve(*loaded.value);
            ASSERT_EQ(solved.verdict, Levels::Verdict::Winnable) << solved.reason;
            EXPECT_EQ(solved.order, made.solved.order);
            EXPECT_EQ(solved.order.size(), static_cast<std::size_t>(spots));
            EXPECT_EQ(Levels::RandomWinRate(*loaded.value), made.randomWinRate);
            EXPECT_TRUE(spots < 4 || Levels::BandOf(difficulty).Holds(made.randomWinRate));
        }
    }
}

TEST(LevelGenerator, OneSeedGivesOneLevelAndTwoSeedsTwo) {
    const auto first = Make(11, 16, Difficulty::Hard);
    const auto again = Make(11, 16, Difficulty::Hard);
    const auto other = Make(12, 16, Difficulty::Hard);
    ASSERT_TRUE(first.level && again.level && other.level);
    EXPECT_EQ(Levels::WriteLevelJson(*first.level), Levels::WriteLevelJson(*again.level));
    EXPECT_NE(Levels::WriteLevelJson(*first.level), Levels::WriteLevelJson(*other.level));
}

TEST(LevelGenerator, HarderLevelsAreWonLessOftenByChance) {
    // The mean random win rate over 34 levels of each difficulty falls from easy to hard.
    double mean[3] = {0.0, 0.0, 0.0};
    int oneWay[3] = {0, 0, 0};
    for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        const auto index = static_cast<std::size_t>(difficulty);
        for (std::uint64_t seed = 1; seed <= 34; ++seed) {
            const auto made = Make(seed, 16, difficulty);
            ASSERT_NE(made.level, nullptr) << made.failure;
            mean[index] += made.randomWinRate / 34.0;
            for (const auto& spot : made.level->locationSpots) {
                for (int to : spot->connectedSpotsIds) {
                    const auto& back =
                        made.level->locationSpots[static_cast<std::size_t>(to)]->connectedSpotsIds;
                    oneWay[index] += std::find(back.begin(), back.end(), spot->id) == back.end();
                }
            }
        }
    }
    EXPECT_GT(mean[0], mean[1]);
    EXPECT_GT(mean[1], mean[2]);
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
    ASSERT_EQ(solved.order, (std::vector<int>{1, 2, 3}));
    const Levels::LevelStats stats = Levels::MeasureLevel(*loaded.value, solved.order);
    // 1-2-3 and 2-1-3 win; taking 3 early loses (10 or 12 HP against 14).
    EXPECT_EQ(stats.winningOrders, 2U);
    EXPECT_FALSE(stats.ordersCapped);
    // 3 could not be won before 2 (it has 14 HP, the fighter had 12 before fighting 2).
    EXPECT_EQ(stats.longestFightChain, 2U);
    // First 1 or 2, then the other (winning) or 3 (losing) by even chances: half the plays win.
    EXPECT_GT(stats.randomWinRate, 0.4);
    EXPECT_LT(stats.randomWinRate, 0.6);
}

} // namespace
