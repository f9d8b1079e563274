// The bot plays while the process is killed outright at random moments: every save found afterwards
// opens, passes SQLite's full integrity check, and holds a level index that never went back.
#include "support/TempPath.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare environ. It is handed to posix_spawn so that the game
// gets the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Returns the first column of the first row as text, or a marker in brackets. "(no row)" also
// covers a statement that does not prepare and a NULL value. The file is opened for writing so
// that SQLite can recover what a killed process left, but without the create flag, so a missing
// save is not made here.
std::string Query(const fs::path& save, const char* sql) {
    sqlite3* db = nullptr;
    std::string text = "(cannot open)";
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        text = "(no row)";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The statement has to be finalized before the close, which otherwise refuses with
        // SQLITE_BUSY. A null statement is accepted.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

TEST(KillTest, SavesSurviveBeingKilledAtAnyMoment) {
    const fs::path dir = TestSupport::TempPath("spotfight-kill");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = (dir / "save.db").string();
    std::vector<std::string> args{SPOTFIGHT_EXECUTABLE,
                                  "play",
                                  "--headless",
                                  "--autoplay",
                                  "--levels",
                                  "100000",
                                  "--save",
                                  save,
                                  "--log",
                                  "/dev/null"};
    // The pointers lead into the strings of args, so args must not change while argv is in use.
    // The array ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(20, 400);
    // Starts below the lowest index, so a first save with index 0 passes.
    long reached = -1;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        const int ms = moment(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the killed process is gone before its save is opened, and leaves no
        // zombie behind.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        if (!fs::exists(save))
            continue; // killed before the first save
        ASSERT_EQ(Query(save, "PRAGMA integrity_check"), "ok") << "kill " << kill << " after " << ms << " ms";
        const std::string stored = Query(save, "SELECT value FROM prefs WHERE key = 'GameProfile'");
        if (stored == "(no row)")
            continue;
        // With exceptions switched off, broken text gives a discarded value that is not an object,
        // so the next check fails and prints the text.
        const auto profile = nlohmann::json::parse(stored, nullptr, false);
        ASSERT_TRUE(profile.is_object() && profile["levelIndex"].is_number_integer()) << stored;
        const long index = profile["levelIndex"].get<long>();
        // An equal index is fine, since a run may die before it gets further. All the runs share
        // one save, so the index carries over from kill to kill.
        EXPECT_GE(index, reached) << "kill " << kill << " after " << ms << " ms";
        reached = std::max(reached, index);
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    // Also guards against an empty pass: if every kill came before the first save, the loop would
    // check nothing and reached would still be -1.
    EXPECT_GT(reached, 0) << "the bot never got past the first level";
    fs::remove_all(dir);
}

} // namespace
