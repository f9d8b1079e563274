// The executable given inputs that are not what they should be: it answers each with a clear message
// and its documented exit code, and never changes a file it was only asked to read.
#include "SpotfightProcess.h"
#include "support/TempPath.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Builds damaged, foreign, locked and special files in a directory of the test's own, runs the
// executable on them and checks the exit code and a piece of the message. The two PrefsGet tests
// also take a listing and some file contents before the runs and compare them afterwards, since
// reading a save must leave no trace. That order is essential: the files and locks are set up
// first, the listing is taken next, and the program runs last. The third test gives play scripts
// and levels that are not regular files.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests of this fixture do not share a
        // directory.
        dir_ = TestSupport::TempPath(
            "spotfight-hostile-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Holds the names directly in dir_, without contents, so files are compared byte by byte where
    // that matters. A set makes the result independent of the order in which the directory is
    // read, and a stray -wal, -shm or -journal file would show up as an extra name.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Creates the file if it is absent. An ASSERT here leaves this helper but not the calling
    // test, which goes on with its next statement.
    void Sql(const std::string& file, const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path(file).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    fs::path dir_;
};

TEST_F(HostileInput, PrefsGetReadsWithoutChangingAnything) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the program starts.
    std::ofstream(Path("text.db")) << "{\"levelIndex\":3}\n";
    std::ofstream(Path("empty.db"));
    Sql("foreign.db", "CREATE TABLE scores(name TEXT);");
    // WAL mode is recorded in the database file itself. Closing the last connection folds the log
    // back and removes it, so wal.db stands alone, while an ordinary open could create -wal and
    // -shm files beside it.
    Sql("wal.db", "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                  "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":5}');");
    // Nothing writes to this pipe, so a plain blocking open for reading would wait without end;
    // its type has to be noticed first.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder"));
    const std::string walBytes = ReadFile(Path("wal.db"));
    const std::set<std::string> before = Listing();

    struct Case {
        const char* file;
        int exitCode;
        const char* says;
    };
    // Exit code 3 means the path exists but holds no save. The WAL row shows that a sound save in
    // that mode is still read.
    const Case cases[] = {
        {"text.db", 3, "is not a save file (it is not an SQLite database)"},
        {"empty.db", 3, "is not a save file (it is empty)"},
        {"foreign.db", 3, "is not a save file (it holds other tables and no prefs table)"},
        {"fifo", 3, "is not a save file (it is not a regular file)"},
        {"folder", 3, "is not a save file (it is not a regular file)"},
        {"wal.db", 0, "{\"levelIndex\":5}\n"},
    };
    for (const Case& c : cases) {
        const E2e::RunResult run = Spotfight({"prefs", "get", "GameProfile", "--save", Path(c.file)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.file;
    }
    EXPECT_EQ(Listing(), before) << "nothing was created, moved or removed";
    EXPECT_EQ(ReadFile(Path("text.db")), "{\"levelIndex\":3}\n");
    // SQLite accepts an empty file as a new database, so the size shows that nothing was written
    // into it.
    EXPECT_EQ(fs::file_size(Path("empty.db")), 0u);
    EXPECT_EQ(ReadFile(Path("wal.db")), walBytes) << "the WAL file stays as it is";
}

TEST_F(HostileInput, PrefsGetTellsEachStateOfASaveApart) {
    const std::string profile = "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":80}');";
    // The closing semicolon ends the statement here. It is cut off where this text is put into
    // sqlite_master, which keeps a table's declaration without one.
    const std::string table = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    Sql("plain.db", table + profile);
    const std::string whole = ReadFile(Path("plain.db"));
    // One byte is missing, so the file no longer ends on a page boundary, yet the profile must
    // still be found.
    std::ofstream(Path("cut.db"), std::ios::binary) << whole.substr(0, whole.size() - 1);
    // An index that lacks the row: a lookup through it finds nothing.
    Sql("damaged-index.db", "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL);" + profile +
                                "INSERT INTO prefs VALUES('SoundMuted', '1');"
                                "CREATE UNIQUE INDEX partial ON prefs(key) WHERE key <> 'GameProfile';"
                                "PRAGMA writable_schema=ON;"
                                "UPDATE sqlite_master SET sql='" +
                                table.substr(0, table.size() - 1) +
                                "' WHERE name='prefs';"
                                "UPDATE sqlite_master SET name='sqlite_autoindex_prefs_1', sql=NULL "
                                "WHERE name='partial';");
    // Left mid-write: the file with some of a change, its journal with the pages as they were.
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(Path("plain.db").c_str(), &writer), SQLITE_OK);
        // A cache of one page makes SQLite write changed pages to the file before any commit,
        // after saving the old ones in the journal. The 3000-character values and the new
        // user_version change several pages, and the transaction is left open.
        ASSERT_EQ(sqlite3_exec(writer,
                               "PRAGMA synchronous=OFF; PRAGMA cache_size=1; BEGIN;"
                               "UPDATE prefs SET value=printf('%.3000c', 'n'); PRAGMA user_version=1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Both copies must be taken before the ROLLBACK, which restores the pages and ends the
        // journal. SQLite looks for a journal under the database's name plus "-journal", so the
        // second copy is named to match the first.
        fs::copy_file(Path("plain.db"), Path("recovery.db"));
        fs::copy_file(Path("plain.db-journal"), Path("recovery.db-journal"));
        // This gives plain.db its old contents back, which the first two cases below rely on.
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    // A normal SQLite open would play this journal back into the file and delete it; these bytes
    // show that prefs get does neither.
    const std::string recoveryBytes = ReadFile(Path("recovery.db"));
    const std::string journalBytes = ReadFile(Path("recovery.db-journal"));
    // In use: a running copy holds its lock and is in the middle of a write.
    Sql("busy.db", table + profile);
    // The lock belongs to this open descriptor and lasts until it is closed, after the cases have
    // run.
    const int lock = ::open(Path("busy.db.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Path("busy.db").c_str(), &holder), SQLITE_OK);
    // In rollback-journal mode an exclusive transaction also keeps other connections from reading.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Taken now, the listing includes busy.db.lock and recovery.db-journal, which must both still
    // be there at the end.
    const std::set<std::string> before = Listing();

    struct Case {
        const char* file;
        const char* key;
        int exitCode;
        const char* says;
    };
    // The codes tell the outcomes apart: 0 for a value found, 1 for a missing key, 2 for no file
    // and 4 for a save in use. Each row checks one piece of text, so the damaged and interrupted
    // saves appear twice, once for the warning and once for the value.
    const Case cases[] = {
        {"plain.db", "GameProfile", 0, "{\"levelIndex\":80}\n"},
        {"plain.db", "NoSuchKey", 1, "the key \"NoSuchKey\" is not stored in"},
        {"absent.db", "GameProfile", 2, "no save file at"},
        {"cut.db", "GameProfile", 0, "{\"levelIndex\":80}\n"},
        {"damaged-index.db", "GameProfile", 0, "read from the rows it still holds"},
        {"damaged-index.db", "GameProfile", 0, "{\"levelIndex\":80}\n"},
        {"recovery.db", "GameProfile", 0, "a copy of the game stopped while saving"},
        {"recovery.db", "GameProfile", 0, "{\"levelIndex\":80}\n"},
        {"busy.db", "GameProfile", 4,
         "is in use (a running copy of the game kept it locked for 2 s); try again"},
    };
    for (const Case& c : cases) {
        const E2e::RunResult run = Spotfight({"prefs", "get", c.key, "--save", Path(c.file)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.file;
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ::close(lock);
    EXPECT_EQ(Listing(), before) << "nothing was created, moved or removed";
    EXPECT_EQ(ReadFile(Path("recovery.db")), recoveryBytes);
    EXPECT_EQ(ReadFile(Path("recovery.db-journal")), journalBytes);
}

// The same kind of bad file gives 1 when named by --script and 2 when named by --level.
TEST_F(HostileInput, InputFilesThatCannotBeReadWholeGetTheirExitCode) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directories(Path("folder"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // /dev/zero never ends, so reading it to the end would not finish.
    const Case cases[] = {
        {{"--script", "/dev/zero"}, 1, "/dev/zero: is not a regular file"},
        {{"--script", Path("fifo")}, 1, "fifo: is not a regular file"},
        {{"--script", Path("folder")}, 1, "folder: is a folder, not a file"},
        {{"--level", "/dev/zero"}, 2, "is not a regular file (a device, pipe or socket)"},
        {{"--level", Path("fifo")}, 2, "is not a regular file (a device, pipe or socket)"},
        {{"--level", Path("folder")}, 2, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        // The save and the log go into the test's directory, leaving the user's own files out of
        // it.
        std::vector<std::string> args{"play",          "--headless", "--save",
                                      Path("save.db"), "--log",      Path("log.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A reader that blocked on the pipe would be stopped here, failing the case.
        const E2e::RunResult run = Spotfight(args, "timeout 20 ");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << ": " << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.says)) << c.args[1];
    }
}

} // namespace
