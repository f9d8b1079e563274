// The bot plays while the process is killed outright at random moments, each after the save showed
// progress: every save found afterwards opens, passes SQLite's full integrity check, and holds a
// level index no lower than the last one seen before the kill.
#include "SaveProbe.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(KillTest, SavesSurviveBeingKilledAtAnyMoment) {
    const fs::path dir = TestSupport::TempPath("spotfight-kill");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";

    std::mt19937 random(std::random_device{}());
    // How much further the copy plays after the progress was seen: a share of its next level.
    std::uniform_int_distribution<int> extraMicroseconds(0, 20000);
    long reached = -1;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = E2e::StartSpotfight({"play", "--headless", "--autoplay", "--levels", "100000",
                                               "--save", save.string(), "--log", "/dev/null"});
        ASSERT_NE(pid, 0);
        const std::optional<long> seen =
            E2e::WaitForIndex(save, pid, [reached](long index) { return index > reached; });
        const int extra = extraMicroseconds(random);
        std::this_thread::sleep_for(std::chrono::microseconds(extra));
        E2e::KillAndReap(pid);
        ASSERT_TRUE(seen.has_value()) << "kill " << kill << ": the save never passed level index " << reached;

        ASSERT_EQ(E2e::QuerySave(save, "PRAGMA integrity_check"), "ok") << "kill " << kill;
        const std::optional<long> stored = E2e::StoredIndex(save);
        ASSERT_TRUE(stored.has_value()) << "kill " << kill;
        EXPECT_GE(*stored, *seen) << "kill " << kill << ", " << extra << " us after index " << *seen;
        reached = std::max(reached, *stored);
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    EXPECT_GE(reached, kKills - 1);
    fs::remove_all(dir);
}

} // namespace
