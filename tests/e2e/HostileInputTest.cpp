// The executable given inputs that are not what they should be: it answers each with a clear message
// and its documented exit code, and never changes a file it was only asked to read.
#include "SpotfightProcess.h"
#include "support/TempPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using E2e::ReadFile;
using E2e::Spotfight;
using ::testing::HasSubstr;

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestSupport::TempPath(
            "spotfight-hostile-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that never reached TearDown may have left. Removing a path that does
        // not exist is no error, so a first run passes here as well.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A set, because directory_iterator gives entries in no fixed order. It holds names only, so
    // changes inside a file have to be checked separately.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
    // sqlite3_open creates the file when it is missing, and sqlite3_exec runs several statements
    // from one string, which the WAL case relies on.
    void Sql(const std::string& file, const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path(file).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    fs::path dir_;
};

TEST_F(HostileInput, PrefsGetReadsWithoutChangingAnything) {
    std::ofstream(Path("text.db")) << "{\"levelIndex\":3}\n";
    std::ofstream(Path("empty.db"));
    Sql("foreign.db", "CREATE TABLE scores(name TEXT);");
    // The WAL mode is recorded in the database file itself, so whoever opens it later is in that
    // mode too. Closing the last connection moves the log's content into the main file, so the row
    // is in wal.db before its bytes are read below.
    Sql("wal.db", "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                  "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":5}');");
    // Nothing ever writes to this pipe, so a plain open for reading would wait for a writer; the
    // command has to look at the file's type first.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder"));
    const std::string walBytes = ReadFile(Path("wal.db"));
    // Taken after all the inputs exist and before the first run, so any difference later comes
    // from the runs.
    const std::set<std::string> before = Listing();

    struct Case {
        const char* file;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"text.db", 1, "is not a save file (it is not an SQLite database)"},
        {"empty.db", 1, "is not a save file (it is empty)"},
        {"foreign.db", 1, "is not a save file (it holds other tables and no prefs table)"},
        {"fifo", 1, "is not a save file (it is not a regular file)"},
        {"folder", 1, "is not a save file (it is not a regular file)"},
        {"wal.db", 0, "{\"levelIndex\":5}\n"},
    };
    for (const Case& c : cases) {
        const E2e::RunResult run = Spotfight({"prefs", "get", "GameProfile", "--save", Path(c.file)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.file;
    }
    // Comparing the names also catches side files, such as the -wal and -shm files SQLite can put
    // beside a database in WAL mode.
    EXPECT_EQ(Listing(), before) << "nothing was created, moved or removed";
    EXPECT_EQ(ReadFile(Path("text.db")), "{\"levelIndex\":3}\n");
    EXPECT_EQ(fs::file_size(Path("empty.db")), 0u);
    EXPECT_EQ(ReadFile(Path("wal.db")), walBytes) << "the WAL file stays as it is";
}

TEST_F(HostileInput, InputFilesThatCannotBeReadWholeGetTheirExitCode) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // The same three kinds of input go to both options, but a bad script exits with 1 and a bad
    // level with 2. /dev/zero never ends, so a reader that waited for its end would not come back.
    const Case cases[] = {
        {{"--script", "/dev/zero"}, 1, "/dev/zero: is not a regular file"},
        {{"--script", Path("fifo")}, 1, "fifo: is not a regular file"},
        {{"--script", Path("folder")}, 1, "folder: is a folder, not a file"},
        {{"--level", "/dev/zero"}, 2, "is not a regular file (a device, pipe or socket)"},
        {{"--level", Path("fifo")}, 2, "is not a regular file (a device, pipe or socket)"},
        {{"--level", Path("folder")}, 2, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"play",          "--headless", "--save",
                                      Path("save.db"), "--log",      Path("log.txt")};
        // The case's own option goes last, after the save and log paths that keep the run's output
        // inside the test's folder.
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A reader that blocked on the pipe would be stopped here, failing the case.
        const E2e::RunResult run = Spotfight(args, "timeout 20 ");
        // The timeout command ends an overdue run with 124, which is neither 1 nor 2, so a hang
        // shows up as a wrong exit code. The failure text uses args[1], the path given to the
        // option.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.args[1];
    }
}

} // namespace
