// Two copies of the game on one save: the second one says the save is in use and plays on without
// writing it, so the progress the first one makes is never written over.
#include "SaveProbe.h"
#include "SpotfightProcess.h"
#include "support/TempPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(TwoCopies, TheSecondCopyOnASaveInUseLosesNoProgressOfTheFirst) {
    const fs::path dir = TestSupport::TempPath("spotfight-two-copies");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";

    const pid_t first = E2e::StartSpotfight({"play", "--headless", "--autoplay", "--levels", "1000000",
                                             "--save", save.string(), "--log", "/dev/null"});
    ASSERT_NE(first, 0);
    const std::optional<long> before = E2e::WaitForIndex(save, first, [](long index) { return index >= 3; });
    ASSERT_TRUE(before.has_value()) << "the first copy never reached level index 3";

    // Every value the save holds while both play, in the order read.
    std::atomic<bool> watching = true;
    std::atomic<long> highest = *before;
    std::atomic<int> stepsBack = 0;
    std::thread watcher([&] {
        while (watching) {
            if (const std::optional<long> index = E2e::StoredIndex(save, true)) {
                stepsBack += *index < highest ? 1 : 0;
                highest = std::max<long>(highest, *index);
            }
        }
    });
    // The second copy starts from what the save holds and plays 20 levels; unlocked, it would store
    // each of them over the first copy's progress.
    const E2e::RunResult second =
        E2e::Spotfight({"play", "--headless", "--autoplay", "--levels", "20", "--save", save.string(),
                        "--log", (dir / "second.log").string()});
    // The first copy goes on past the highest index seen while both played (taken once: the
    // watcher still raises `highest` as it reads).
    const long seenWhileBoth = highest;
    const std::optional<long> after =
        E2e::WaitForIndex(save, first, [seenWhileBoth](long index) { return index > seenWhileBoth + 1; });
    watching = false;
    watcher.join();
    E2e::KillAndReap(first);

    EXPECT_EQ(second.exitCode, 0) << second.out;
    const std::string log = E2e::ReadFile(dir / "second.log");
    EXPECT_THAT(log, ::testing::HasSubstr(
                         "warning: Preferences: " + save.string() +
                         " is in use by another copy of the game; this copy plays on without saving"));
    EXPECT_THAT(log, ::testing::HasSubstr("Game profile is loaded"));
    ASSERT_TRUE(after.has_value()) << "the first copy stopped making progress";
    EXPECT_EQ(stepsBack, 0) << "the stored index went back while both played";
    const std::optional<long> stored = E2e::StoredIndex(save);
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(*stored, *after);
    fs::remove_all(dir);
}

} // namespace
