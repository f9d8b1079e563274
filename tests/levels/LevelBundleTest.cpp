/*
 * Runs the level and settings files in the content folder through the parsers and checks that they
 * can be played as they are. Levels are visited in path order; each must parse without faults or
 * notes, be solved as winnable and lie on a centred grid. Counters kept across that loop then
 * check that boards never shrink and that simple greedy play loses on some of them. The settings
 * checks pin exact values, so editing those content files means editing the expectations here too.
 */
#include "content/LevelParser.h"
#include "content/SettingsParser.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    // Directory iteration has no defined order, and the growth check needs the levels in sequence.
    // The sort compares text, so numbers in names need leading zeros: level10 would come before
    // level2.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LevelBundle, EveryLevelLoadsCleanAndCanBeWon) {
    const auto files = BundledLevels();
    // Without this, an empty folder would skip the loop and its checks.
    ASSERT_GE(files.size(), 10U);
    int beatsWeakestFirst = 0;
    int beatsStrongestFirst = 0;
    std::size_t previousCells = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto loaded = Content::ParseLevelFile(file);
        // These failures are not fatal, so all faults and notes are printed before the assertion
        // below ends the test.
        for (const auto& fault : loaded.faults) {
            ADD_FAILURE() << fault.ToString();
        }
        for (const auto& note : loaded.notes) {
            ADD_FAILURE() << note.ToString();
        }
        ASSERT_TRUE(loaded.Ok());
        const GameData::LevelInfo& level = *loaded.value;

        const Levels::SolveResult solved = Levels::Solve(level);
        EXPECT_EQ(solved.verdict, Levels::Verdict::Winnable) << solved.reason;

        // The board convention that keeps levels inside the camera's view.
        EXPECT_LE(level.spotsXSize, 4);
        EXPECT_LE(level.spotsYSize, 6);
        // The row and column indexing below relies on this exact size.
        ASSERT_EQ(level.locationSpots.size(), static_cast<std::size_t>(level.spotsXSize * level.spotsYSize));
        for (int row = 0; row < level.spotsYSize; ++row) {
            for (int col = 0; col < level.spotsXSize; ++col) {
                const auto& spot =
                    *level.locationSpots[static_cast<std::size_t>(row * level.spotsXSize + col)];
                // The grid is centred on the origin with a step of 3. Four columns give x = -4.5,
                // -1.5, 1.5, 4.5 and three give -3, 0, 3; floats hold these exactly, so plain
                // equality works.
                const glm::vec3 expected{
                    (static_cast<float>(col) - static_cast<float>(level.spotsXSize - 1) / 2.0f) * 3.0f, 0.0f,
                    (static_cast<float>(row) - static_cast<float>(level.spotsYSize - 1) / 2.0f) * 3.0f};
                EXPECT_EQ(spot.position, expected) << "spot " << spot.id;
            }
        }
        // Equal sizes pass; only a board smaller than the one before it fails.
        EXPECT_GE(level.locationSpots.size(), previousCells) << "levels grow in size";
        previousCells = level.locationSpots.size();

        // The comparison adds 1 for each level this greedy choice fails to win.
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

TEST(LevelBundle, FirstLevelIsSpawnAndTwoEnemiesInALine) {
    const auto loaded = Content::ParseLevelFile(SPOTFIGHT_CONTENT_DIR "/levels/level01.json");
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.value->locationSpots.size(), 3U);
    // The order lists fights only, so three spots including the spawn give two entries.
    EXPECT_EQ(Levels::Solve(*loaded.value).order.size(), 2U);
}

TEST(SettingsBundle, BundledSettingsLoadWithTheirAuthoredValues) {
    const auto player = Content::ParsePlayerSettingsFile(SPOTFIGHT_CONTENT_DIR "/settings/player.json");
    // Fatal because the value is dereferenced next; the game settings below are only checked for
    // loading.
    ASSERT_TRUE(player.Ok() && player.notes.empty());
    EXPECT_FLOAT_EQ(player.value->TransitionDuration(), 1.0f);
    EXPECT_EQ(player.value->AttackTypes(), 3);
    EXPECT_FLOAT_EQ(player.value->MaxScale(), 3.0f);

    const auto game = Content::ParseGameSettingsFile(SPOTFIGHT_CONTENT_DIR "/settings/game.json");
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
