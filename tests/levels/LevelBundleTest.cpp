/*
 * Checks that the bundled levels parse, can be won, sit on their grid and grow harder block by
 * block, and that the bundled settings load with the expected values. Both sweeps over the levels
 * rely on BundledLevels giving the files in name order: one compares a board's size with the board
 * before it, the other takes a file's block of six from its index. A level is parsed, solved and
 * then measured along the solver's order. Place, CanonicalWalk and Canonical reduce it to strings
 * that its turned or mirrored twins share, so that a set lookup finds repeats.
 */
#include "content/LevelParser.h"
#include "content/SettingsParser.h"
#include "levels/BoardShape.h"
#include "levels/Difficulty.h"
#include "levels/LevelStats.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> BundledLevels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SPOTFIGHT_CONTENT_DIR "/levels")) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // A directory iterator gives entries in no set order. Sorting by name puts the levels in
    // playing order only while their numbers have two digits: "level02" comes before "level10",
    // but "level2" would not.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LevelBundle, EveryLevelLoadsCleanAndCanBeWon) {
    const auto files = BundledLevels();
    // Without a least count, an empty folder would run the loop zero times and report nothing
    // about the levels themselves.
    ASSERT_GE(files.size(), 10U);
    int beatsWeakestFirst = 0;
    int beatsStrongestFirst = 0;
    std::size_t previousCells = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto loaded = Content::ParseLevelFile(file);
        for (const auto& fault : loaded.faults) {
            ADD_FAILURE() << fault.ToString();
        }
        // Notes do not make a parse fail, so Ok() alone would let them pass; a bundled level must
        // have none.
        for (const auto& note : loaded.notes) {
            ADD_FAILURE() << note.ToString();
        }
        // The value is dereferenced next, so a failed parse has to end the test here. The faults
        // were reported above, before this return, and so still show.
        ASSERT_TRUE(loaded.Ok());
        const GameData::LevelInfo& level = *loaded.value;

        const Levels::SolveResult solved = Levels::Solve(level);
        EXPECT_EQ(solved.verdict, Levels::Verdict::Winnable) << solved.reason;

        // The board convention that keeps levels inside the camera's view.
        EXPECT_LE(level.spotsXSize, 4);
        EXPECT_LE(level.spotsYSize, 6);
        // The loops below index the list by row * columns + column. A list of another length would
        // be read out of range, which is why this check is fatal.
        ASSERT_EQ(level.locationSpots.size(), static_cast<std::size_t>(level.spotsXSize * level.spotsYSize));
        for (int row = 0; row < level.spotsYSize; ++row) {
            for (int col = 0; col < level.spotsXSize; ++col) {
                const auto& spot =
                    *level.locationSpots[static_cast<std::size_t>(row * level.spotsXSize + col)];
                // Spots stand 3 units apart with the board centred on the origin: four columns
                // give x = -4.5, -1.5, 1.5 and 4.5. These multiples of 1.5 are exact in a float,
                // so plain equality is enough.
                const glm::vec3 expected{
                    (static_cast<float>(col) - static_cast<float>(level.spotsXSize - 1) / 2.0f) * 3.0f, 0.0f,
                    (static_cast<float>(row) - static_cast<float>(level.spotsYSize - 1) / 2.0f) * 3.0f};
                EXPECT_EQ(spot.position, expected) << "spot " << spot.id;
            }
        }
        if (file.filename() <= "level12.json") { // the hand-made levels that teach grow in size
            EXPECT_GE(level.locationSpots.size(), previousCells) << "levels grow in size";
            previousCells = level.locationSpots.size();
        }

        // Adds one when the greedy player fails to win, so the counters hold the levels that beat
        // the player, not those the player beats.
        beatsWeakestFirst += Levels::PlayGreedy(level, Levels::GreedyChoice::WeakestFirst).verdict !=
                             Levels::Verdict::Winnable;
        beatsStrongestFirst +=
            Levels::PlayGreedy(level, Levels::GreedyChoice::StrongestBeatableFirst).verdict !=
            Levels::Verdict::Winnable;
    }
    // They are puzzles: the obvious greedy choices lose on several of them.
    EXPECT_GE(beatsWeakestFirst, 3);
    EXPECT_GE(beatsStrongestFirst, 3);
}

// The grid place of a cell under one of the eight turnings and mirrorings of the grid.
std::pair<int, int> Place(const GameData::LevelInfo& level, int transform, int id) {
    // Ids run along the rows. Bit 1 mirrors the columns, bit 2 the rows, and bit 4 swaps the two
    // axes last. On a 4 by 6 board id 6 is column 2, row 1; transform 7 mirrors it to column 1,
    // row 4 and returns {4, 1}.
    int col = id % level.spotsXSize;
    int row = id / level.spotsXSize;
    if (transform & 1) {
        col = level.spotsXSize - 1 - col;
    }
    if (transform & 2) {
        row = level.spotsYSize - 1 - row;
    }
    // The swap turns a 4 by 6 board into a 6 by 4 one, so boards with exchanged sides can still
    // compare equal.
    return (transform & 4) ? std::pair{row, col} : std::pair{col, row};
}

// The places of the spawn and of the solver's winning order, the least under the eight transforms:
// equal for levels that differ only in their decoys and numbers.
std::string CanonicalWalk(const GameData::LevelInfo& level, const std::vector<int>& order) {
    // The solver's order holds the fights only, so the spawn is put in front; otherwise walks that
    // start from different places could look the same.
    std::vector<int> ids{level.spawnSpot.id};
    ids.insert(ids.end(), order.begin(), order.end());
    std::string least;
    for (int transform = 0; transform < 8; ++transform) {
        std::string walk;
        for (int id : ids) {
            walk += std::to_string(Place(level, transform, id).first) + "," +
                    std::to_string(Place(level, transform, id).second) + ";";
        }
        // The first transform must be taken as it is: the still empty string would sort before
        // every walk and never be replaced.
        if (transform == 0 || walk < least) {
            least = walk;
        }
    }
    return least;
}

// A level as a string that is the same for boards equal under a rotation or a mirroring of the
// grid: each transform's list of spots (grid place, hit points, spawn, the places it leads to), the
// least of the eight.
std::string Canonical(const GameData::LevelInfo& level) {
    std::string least;
    for (int transform = 0; transform < 8; ++transform) {
        const auto place = [&](int id) { return Place(level, transform, id); };
        std::vector<std::string> spots;
        for (const auto& spot : level.locationSpots) {
            if (spot->IsEmptyCell()) {
                continue;
            }
            // Roads are compared as a set: their places are sorted because the order in which a
            // spot lists its neighbours does not change the board.
            std::vector<std::pair<int, int>> to;
            for (int id : spot->connectedSpotsIds) {
                to.push_back(place(id));
            }
            std::sort(to.begin(), to.end());
            const bool spawn = spot->id == level.spawnSpot.id;
            std::string text = std::to_string(place(spot->id).first) + "," +
                               std::to_string(place(spot->id).second) +
                               (spawn ? " spawn " + std::to_string(level.spawnSpot.unitsHP)
                                      : " " + std::to_string(spot->unitsHP)) +
                               " ->";
            for (const auto& [col, row] : to) {
                text += " " + std::to_string(col) + "," + std::to_string(row);
            }
            spots.push_back(text);
        }
        // A transform changes which spot comes first in id order. Sorting the texts removes that
        // difference, so twins join to the same string.
        std::sort(spots.begin(), spots.end());
        std::string joined;
        for (const std::string& spot : spots) {
            joined += spot + "; ";
        }
        if (transform == 0 || joined < least) {
            least = joined;
        }
    }
    return least;
}

double Median(std::vector<double> values) {
    // The list is taken by value, so the caller's block keeps its order. It must not be empty,
    // since half - 1 would wrap. For a block of six the result is the mean of values[2] and
    // values[3].
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The generated levels, from 13 on, in blocks of six: each level in its block's band of the informed
// win rate (so that each block is harder than the one before, the first than the last hand-made
// block), with real decisions, boards of several shapes, and no two levels alike, nor two that share
// their spawn and winning walk.
TEST(LevelBundle, GeneratedBlocksGrowHarderOverBoardsOfManyShapes) {
    // One band for each block from the third on, in falling order; each band's low edge is the
    // next one's high edge, so no gap lies between neighbours.
    constexpr Levels::WinRateBand Bands[] = {{0.075, 0.125}, {0.055, 0.075}, {0.040, 0.055}, {0.028, 0.040},
                                             {0.019, 0.028}, {0.012, 0.019}, {0.007, 0.012}, {0.003, 0.007}};
    const auto files = BundledLevels();
    // The exact count also keeps the indexes in range: i / 6 runs from 0 to 9 for the ten blocks,
    // and i / 6 - 2 from 0 to 7 for the eight bands.
    ASSERT_EQ(files.size(), 60U);
    std::vector<std::vector<double>> blocks(10);
    std::set<std::string> kinds;
    std::map<std::string, std::string> seen;
    std::map<std::string, std::string> walks;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        const auto loaded = Content::ParseLevelFile(files[i]);
        ASSERT_TRUE(loaded.Ok());
        const GameData::LevelInfo& level = *loaded.value;
        const std::vector<int> order = Levels::Solve(level).order;
        const Levels::LevelStats stats = Levels::MeasureLevel(level, order);
        // The win rate is compared with narrow bands below, so it must come from a completed
        // search.
        ASSERT_EQ(stats.reach, Levels::LevelStats::Reach::Exact);
        blocks[i / 6].push_back(stats.informedWinRate);
        // emplace leaves an existing entry alone, so on a repeat the iterator points to the
        // earlier file and the message can name it.
        const auto [other, fresh] = seen.emplace(Canonical(level), files[i].filename().string());
        EXPECT_TRUE(fresh) << "the same board as " << other->second << " turned or mirrored";
        const auto [walked, freshWalk] =
            walks.emplace(CanonicalWalk(level, order), files[i].filename().string());
        EXPECT_TRUE(freshWalk) << "the same spawn and winning walk as " << walked->second;
        // The hand-made levels count for the medians and for the search for twins, but are not
        // held to a band, to three decisions or to a known shape.
        if (i < 12) {
            continue;
        }
        EXPECT_TRUE(Bands[i / 6 - 2].Holds(stats.informedWinRate))
            << "informed win rate " << stats.informedWinRate << " outside [" << Bands[i / 6 - 2].low << ", "
            << Bands[i / 6 - 2].high << ")";
        EXPECT_GE(stats.decisions, 3);
        const auto shape = Levels::ShapeOf(level);
        ASSERT_TRUE(shape.has_value());
        kinds.insert(Levels::ToString(shape->kind));
    }
    // Starts by comparing the first generated block with the last hand-made one; the two hand-made
    // blocks are not compared with each other.
    for (std::size_t block = 2; block < blocks.size(); ++block) {
        EXPECT_LT(Median(blocks[block]), Median(blocks[block - 1])) << "block " << block + 1;
    }
    EXPECT_GE(kinds.size(), 6U);
}

TEST(LevelBundle, FirstLevelIsSpawnAndTwoEnemiesInALine) {
    const auto loaded = Content::ParseLevelFile(SPOTFIGHT_CONTENT_DIR "/levels/level01.json");
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.value->locationSpots.size(), 3U);
    // Three spots give two fights, as the spawn is not part of the order.
    EXPECT_EQ(Levels::Solve(*loaded.value).order.size(), 2U);
}

TEST(SettingsBundle, BundledSettingsLoadWithTheirAuthoredValues) {
    const auto player = Content::ParsePlayerSettingsFile(SPOTFIGHT_CONTENT_DIR "/settings/player.json");
    ASSERT_TRUE(player.Ok() && player.notes.empty());
    EXPECT_FLOAT_EQ(player.value->TransitionDuration(), 1.0f);
    EXPECT_EQ(player.value->AttackTypes(), 3);
    EXPECT_FLOAT_EQ(player.value->MaxScale(), 3.0f);

    const auto game = Content::ParseGameSettingsFile(SPOTFIGHT_CONTENT_DIR "/settings/game.json");
    // Nothing is read from this value afterwards, so a failure here need not stop the test as it
    // does for the other two files.
    EXPECT_TRUE(game.Ok() && game.notes.empty());

    const auto ads = Content::ParseAdsSettingsFile(SPOTFIGHT_CONTENT_DIR "/settings/ads.json");
    ASSERT_TRUE(ads.Ok() && ads.notes.empty());
    EXPECT_TRUE(ads.value->showBannerAtStart);
    EXPECT_EQ(ads.value->interstitialAdsStrategy, GameData::InterstitialAdsStrategy::Customizable);
    EXPECT_EQ(ads.value->interstitialFirstDisplayLevelIndex, 2);
    EXPECT_FLOAT_EQ(ads.value->interstitialDisplayCooldown, 30.0f);
    EXPECT_EQ(ads.value->levelsWithInterstitialFrequency, 1);
    EXPECT_TRUE(ads.value->freezeTimeDuringAd);
    EXPECT_EQ(ads.value->mediationAppKeyAndroid, "local-test-app-key");
}

} // namespace
