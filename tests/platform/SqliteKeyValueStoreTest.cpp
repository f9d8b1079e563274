/*
 * Exercises a key-value save store that keeps its data in an SQLite file, both on healthy files
 * and on files that are empty, damaged, locked, cut short or written by another program. Each test
 * gets its own temporary folder, and the usual path is to prepare a file, construct a store on it,
 * change and flush values, then look at the result from outside. That outside look comes from a
 * second store, a plain SQLite connection or the raw bytes. Scopes matter throughout: a store
 * holds its save until it is destroyed, so inner blocks close one before the next must write.
 * Warnings are checked through a log capture that is set up before the store, because opening is
 * what triggers most of them.
 */
#include "platform/native/SqliteKeyValueStore.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Platform::SqliteKeyValueStore;

// Binary mode keeps the bytes exact, so two results can be compared for equality. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The length comes from the view and not from a terminator, so zero
// bytes inside the data are written too.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file directly, as another program (or an older build) would.
void RunSql(const fs::path& path, const std::string& sql) {
    // Opening creates the file when it is missing, which is how the fixtures below make their
    // databases from nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before its buffer is freed, and the connection is closed before the
    // result is asserted. A failed ASSERT returns at once, and would otherwise leave the file open
    // and possibly locked. It returns from this helper alone, so a caller that must stop has to
    // ask HasFatalFailure itself.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// Gives -1 when the table cannot be read, which keeps "no prefs table" apart from "no rows". The
// read-only open makes sure that counting does not create a missing file. If preparing fails, the
// statement stays null, and SQLite's step then reports misuse while finalize does nothing.
int CountRows(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// Looks at the folder itself and not below it. The order of the result is unspecified, so callers
// rely on the count or on there being a single entry.
std::vector<fs::path> BrokenCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            found.push_back(entry.path());
    return found;
}

// The save path is only named here, not created: a test decides whether the store meets no file, a
// good one or a broken one. The stores are locals of the test bodies, so they are closed by the
// time TearDown deletes the folder.
class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("spotfight-store-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(dir);
        path = dir / "save.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path path;
};

TEST_F(SqliteKeyValueStoreTest, ValuesSurviveReopeningVerbatim) {
    // Keys and values that would break if they were pasted into SQL text, treated as patterns or
    // parameters, or cut at a zero byte. The last pair gives its lengths explicitly, 10 and 3,
    // because a plain literal would end at the embedded zero.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"GameProfile", R"({"levelIndex":3})"},
        {"'; DROP TABLE prefs; --", "value'); DELETE FROM prefs; --"},
        {"quote\"double", "it's"},
        {"%_like*?", "?1 ?2 :name @x $y"},
        {"", "empty key"},
        {"empty value", ""},
        {"multi\nline\tkey", "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        // The block ends the first store before the file is opened again, so the values below can
        // come from nowhere but the file.
        SqliteKeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : entries)
            store.SetString(key, value);
        // A second write to a key before the flush replaces the first one. The reading loop
        // therefore skips GameProfile and checks it separately.
        store.SetString("GameProfile", R"({"levelIndex":4})");
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(store.PendingChangeCount(), 0u);
    }
    SqliteKeyValueStore reopened(path);
    for (const auto& [key, value] : entries) {
        if (key == "GameProfile")
            continue;
        ASSERT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetString(key), value) << key;
    }
    EXPECT_EQ(reopened.GetString("GameProfile"), R"({"levelIndex":4})");
    // Eight entries and nine writes must leave eight rows. A ninth would mean that the repeated
    // key was added again instead of replaced.
    EXPECT_EQ(CountRows(path), static_cast<int>(entries.size()));
    EXPECT_FALSE(reopened.GetString("missing").has_value());
}

TEST_F(SqliteKeyValueStoreTest, OnlyFlushedChangesReachTheFile) {
    SqliteKeyValueStore store(path);
    store.SetString("GameProfile", "old");
    store.SetString("doomed", "x");
    ASSERT_TRUE(store.Flush());

    store.SetString("GameProfile", "new");
    store.DeleteKey("doomed");
    // Reads on the same store see pending changes at once, a deletion included, although nothing
    // has reached the file yet.
    EXPECT_EQ(store.GetString("GameProfile"), "new");
    EXPECT_FALSE(store.HasKey("doomed"));
    {
        // A second store on the held file serves as the outside view. It loads what was last
        // flushed, so it still finds the old value and the deleted key.
        SqliteKeyValueStore other(path);
        EXPECT_EQ(other.GetString("GameProfile"), "old");
        EXPECT_TRUE(other.HasKey("doomed"));
    }

    ASSERT_TRUE(store.Flush());
    SqliteKeyValueStore other(path);
    EXPECT_EQ(other.GetString("GameProfile"), "new");
    EXPECT_FALSE(other.HasKey("doomed"));
    EXPECT_EQ(CountRows(path), 1);
}

TEST_F(SqliteKeyValueStoreTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    SqliteKeyValueStore store(path);
    store.SetString("GameProfile", "old");
    ASSERT_TRUE(store.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The open transaction holds SQLite's write lock, so the store's next flush cannot commit. It
    // is released by the ROLLBACK below, after the failure has been checked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("GameProfile", "new");
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        ASSERT_EQ(log.Lines().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the line holds the path and is left open.
        EXPECT_EQ(log.Lines()[0].rfind("warning: Preferences: could not save to ", 0), 0u) << log.Lines()[0];
    }
    // The change must still be queued after the failure; the second flush below has nothing else
    // to write it from.
    EXPECT_EQ(store.PendingChangeCount(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("GameProfile"), "new");
}

TEST_F(SqliteKeyValueStoreTest, DeletingAKeyNeverSavedWritesNothing) {
    SqliteKeyValueStore store(path);
    store.SetString("a", "1");
    store.DeleteKey("a");
    store.DeleteKey("never there");
    EXPECT_TRUE(store.Flush());
    // Zero, and not the -1 of an unreadable table: the table exists even though no row was ever
    // written.
    EXPECT_EQ(CountRows(path), 0);
}

// Each flush that changes something is one commit appended to the log; one that changes nothing
// appends none.
TEST_F(SqliteKeyValueStoreTest, OnlyAFlushThatChangesSomethingCommits) {
    SqliteKeyValueStore store(path);
    const fs::path log = fs::path(path.string() + "-wal");
    // Commits show up as growth of the write-ahead log. A log that does not exist counts as size
    // 0, so the first comparison also fails cleanly if nothing was written.
    const auto logSize = [&log] { return fs::exists(log) ? fs::file_size(log) : 0; };
    store.SetString("GameProfile", R"({"levelIndex":1})");
    ASSERT_TRUE(store.Flush());
    const auto afterFirst = logSize();
    EXPECT_GT(afterFirst, 0u);

    // Setting a key to the value it already has and deleting a key that is absent are not changes.
    // The pending count stays 0, and the flush succeeds without adding to the log.
    store.SetString("GameProfile", R"({"levelIndex":1})");
    store.DeleteKey("never there");
    EXPECT_EQ(store.PendingChangeCount(), 0u);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(logSize(), afterFirst);

    store.SetString("GameProfile", R"({"levelIndex":2})");
    EXPECT_EQ(store.PendingChangeCount(), 1u);
    EXPECT_TRUE(store.Flush());
    EXPECT_GT(logSize(), afterFirst);
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("GameProfile"), R"({"levelIndex":2})");
}

// A power cut in the middle of a commit: the file and its log are copied while a writer is half way
// through a transaction large enough to spill changed pages into the log before its commit.
TEST_F(SqliteKeyValueStoreTest, ACommitCutShortLeavesTheOldValues) {
    {
        // Fifty values of 500 bytes spread the table over several pages, which gives the later
        // transaction enough pages to spill.
        SqliteKeyValueStore store(path);
        store.SetString("GameProfile", "old");
        for (int i = 0; i < 50; ++i)
            store.SetString("filler" + std::to_string(i), std::string(500, 'o'));
        ASSERT_TRUE(store.Flush());
    }
    const fs::path log = fs::path(path.string() + "-wal");
    // With no log left over from the store, whatever the log holds later was written by the
    // unfinished transaction.
    ASSERT_FALSE(fs::exists(log)) << "a store that closed leaves its log checkpointed and removed";

    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    // A cache of one page makes SQLite write changed pages out before any commit. The second
    // UPDATE grows each of the 51 rows to 2000 characters, about 100 KB in all, and no COMMIT
    // follows.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size=1; BEGIN; UPDATE prefs SET value='new' WHERE key='GameProfile';"
                           "UPDATE prefs SET value=printf('%.2000c', 'n');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const fs::path cut = dir / "cut.db";
    // File and log are both copied while the transaction is open. The ROLLBACK comes afterwards,
    // so the copies show the state a sudden stop would leave.
    fs::copy_file(path, cut);
    ASSERT_TRUE(fs::exists(log));
    fs::copy_file(log, fs::path(cut.string() + "-wal"));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Past the log's 32-byte header: pages of the half-done transaction were written to it.
    ASSERT_GT(fs::file_size(fs::path(cut.string() + "-wal")), 32u + 4096u);

    // Capturing starts before the store is constructed, since recovery happens while it opens.
    // Pages in the log without a commit are ignored by SQLite, so this is an ordinary opening and
    // must give no warning.
    LogCapture capture;
    SqliteKeyValueStore store(cut);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(store.GetString("GameProfile"), "old");
    EXPECT_EQ(store.GetString("filler7"), std::string(500, 'o'));
}

// Joins the temporary folder of the fixture with a parameter, so the same test body runs once for
// each durability setting.
class EitherDurability : public SqliteKeyValueStoreTest,
                         public ::testing::WithParamInterface<Platform::SaveDurability> {};

// A killed process leaves the files as they stand, with the log never checkpointed: each flush must be
// in them by the time it returns, whether or not it was synced.
TEST_P(EitherDurability, AFlushIsInTheFilesBeforeTheStoreCloses) {
    SqliteKeyValueStore store(path, GetParam());
    store.SetString("GameProfile", "old");
    ASSERT_TRUE(store.Flush());
    store.SetString("GameProfile", "new");
    store.SetString("LevelRecord", "won");
    ASSERT_TRUE(store.Flush());

    // The copy is taken while the store is still open, before closing can fold the log into the
    // main file. The log has to be copied under the matching name, because the flushed values may
    // be in it alone.
    const fs::path left = dir / "left.db";
    fs::copy_file(path, left);
    fs::copy_file(fs::path(path.string() + "-wal"), fs::path(left.string() + "-wal"));
    SqliteKeyValueStore reopened(left);
    EXPECT_EQ(reopened.GetString("GameProfile"), "new");
    EXPECT_EQ(reopened.GetString("LevelRecord"), "won");
}

INSTANTIATE_TEST_SUITE_P(SqliteKeyValueStoreTest, EitherDurability,
                         ::testing::Values(Platform::SaveDurability::PowerCut,
                                           Platform::SaveDurability::ProcessEnd),
                         [](const ::testing::TestParamInfo<Platform::SaveDurability>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // setting is spelled out here.
                             return info.param == Platform::SaveDurability::PowerCut ? "PowerCut"
                                                                                     : "ProcessEnd";
                         });

// One way of making an unusable save. The name becomes part of the test's name and is what a
// failure prints.
struct BrokenCase {
    const char* name;
    // Makes the file at the path; returns nothing, fails the test on error.
    void (*make)(const fs::path&);
};

// Readable text without a database header, so SQLite cannot open it as a database at all.
void MakeText(const fs::path& path) {
    WriteFile(path, "{\"levelIndex\":3}\nthis is not a database\n");
}

// Builds a real table of 200 rows and then overwrites part of it. The first page, with the header
// and the schema, stays intact, so the file still opens as a database and the damage shows only
// when its content is read or checked.
void MakeDamaged(const fs::path& path) {
    RunSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO prefs SELECT 'key' || i, printf('%.300c', 'v') FROM n;");
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Covers bytes 4096 to 12287, the second and third pages, where the table and its key index
    // have their roots. The filling is computed, so each run damages the file in the same way:
    // byte 4096 becomes 0xA5 and byte 4097 becomes 0xA2.
    for (std::size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    WriteFile(path, bytes);
}

// A sound database whose table has the right name and column names but the wrong types. Only a
// look at the column declarations can tell it from a save.
void MakeWrongColumns(const fs::path& path) {
    RunSql(path,
           "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value BLOB); INSERT INTO prefs VALUES(1, x'00');");
}

// A sound database that belongs to something else: it has no prefs table at all.
void MakeForeignTables(const fs::path& path) {
    RunSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

// A column this version cannot fill: no row could be written.
void MakeUnfillableColumn(const fs::path& path) {
    // The stamp column is NOT NULL and has no default, so an insert that names just key and value
    // violates the constraint. With a default the same column is accepted, as
    // ANewerColumnWithADefaultIsFilledInPlace shows.
    RunSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL, stamp INTEGER NOT NULL);");
}

// GoogleTest finds this by the argument's type when it prints a parameter. Without it a failure
// would show the raw bytes of the struct, pointers included.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableSaveFile : public SqliteKeyValueStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(UnusableSaveFile, IsMovedAsideWithAWarningAndAFreshStoreWorks) {
    GetParam().make(path);
    // The makers assert inside their own functions, which ends only the maker. This stops the test
    // from going on with a half-made file.
    if (HasFatalFailure())
        return;
    // Read before the store touches the file, to prove further down that the moved copy was not
    // altered.
    const std::string original = ReadFile(path);

    // Declared outside the block so that it covers opening, flushing and closing: the whole life
    // of the store may produce just one warning.
    LogCapture log;
    {
        SqliteKeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.MovedAsidePath().has_value());
        // Whatever could still be read was kept as it was.
        if (store.HasKey("key1")) {
            // Only the damaged fixture has such a key, and its row may be lost. The check is
            // therefore conditional: a key may be missing, but one that is present must have its
            // full value.
            EXPECT_EQ(store.GetString("key1"), std::string(300, 'v'));
        }
        store.SetString("GameProfile", R"({"levelIndex":1})");
        EXPECT_TRUE(store.Flush());
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("warning: Preferences: " + path.string() + " is not a usable", 0), 0u)
        << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos);

    const auto copies = BrokenCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    const std::string name = copies[0].filename().string();
    // save.db.broken-YYYYMMDD-HHMMSS
    ASSERT_EQ(name.size(), std::string("save.db.broken-").size() + 15) << name;
    EXPECT_EQ(name.rfind("save.db.broken-", 0), 0u);
    // The prefix is 15 characters long, followed by 8 for the date, a dash and 6 for the time, 30
    // in all. The dash is therefore at index 23.
    EXPECT_EQ(name[std::string("save.db.broken-").size() + 8], '-');
    EXPECT_EQ(ReadFile(copies[0]), original) << "the old file is kept as it was";

    SqliteKeyValueStore reopened(path);
    // The replacement file must pass the same checks on the next start, or each start would move
    // the save aside again.
    EXPECT_FALSE(reopened.MovedAsidePath().has_value());
    EXPECT_EQ(reopened.GetString("GameProfile"), R"({"levelIndex":1})");
}

INSTANTIATE_TEST_SUITE_P(Store, UnusableSaveFile,
                         ::testing::Values(BrokenCase{"Text", MakeText}, BrokenCase{"Damaged", MakeDamaged},
                                           BrokenCase{"WrongColumns", MakeWrongColumns},
                                           BrokenCase{"ForeignTables", MakeForeignTables},
                                           BrokenCase{"UnfillableColumn", MakeUnfillableColumn}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteKeyValueStoreTest, AnEmptyFileOrAnotherBrokenCopyOfTheSameSecondIsHandled) {
    WriteFile(path, "");
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        // SQLite treats a file of zero length as a new database, so nothing is moved and nothing
        // is warned about.
        EXPECT_TRUE(log.Lines().empty()) << "an empty file is an empty database";
        EXPECT_TRUE(store.IsPersistent());
    }
    // Two broken files in a row keep both copies.
    LogCapture log;
    MakeText(path);
    { SqliteKeyValueStore store(path); }
    // The first store is closed by now, and its fresh file is overwritten with text. Both moves
    // usually fall within one second, so a name built from the time alone would collide; the count
    // of two shows that neither copy replaced the other.
    MakeText(path);
    { SqliteKeyValueStore store(path); }
    EXPECT_EQ(BrokenCopies(dir).size(), 2u);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SqliteKeyValueStoreTest, MissingFoldersAreCreated) {
    // None of the three folders exists, so the store has to create the whole chain before SQLite
    // can create the file.
    const fs::path nested = dir / "a" / "b" / "c" / "save.db";
    {
        SqliteKeyValueStore store(nested);
        ASSERT_TRUE(store.IsPersistent());
        store.SetString("k", "v");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(SqliteKeyValueStore(nested).GetString("k"), "v");
}

TEST_F(SqliteKeyValueStoreTest, ASecondStoreOnAHeldSaveReadsItAndNeverWritesIt) {
    // Held by pointer so that the holder can be ended in the middle of the test, before the last
    // store opens.
    auto first = std::make_unique<SqliteKeyValueStore>(path);
    first->SetString("GameProfile", R"({"levelIndex":249})");
    ASSERT_TRUE(first->Flush());
    {
        LogCapture log;
        SqliteKeyValueStore second(path);
        EXPECT_TRUE(second.InUseElsewhere());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_EQ(second.GetString("GameProfile"), R"({"levelIndex":249})") << "it plays from the progress";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0],
                  "warning: Preferences: " + path.string() +
                      " is in use by another copy of the game; this copy plays on without saving");
        // The second store accepts the value in memory, but its flush must fail. The last check
        // reads 250 and not 150, which shows that the value did not reach the file.
        second.SetString("GameProfile", R"({"levelIndex":150})");
        EXPECT_FALSE(second.Flush());
    }
    first->SetString("GameProfile", R"({"levelIndex":250})");
    EXPECT_TRUE(first->Flush()) << "the holder still writes";
    // Releases the save. Without this, the next store would be one more reader that cannot save.
    first.reset();

    LogCapture log;
    SqliteKeyValueStore next(path);
    EXPECT_FALSE(next.InUseElsewhere()) << "the lock went with its holder";
    EXPECT_TRUE(next.IsPersistent());
    EXPECT_EQ(next.GetString("GameProfile"), R"({"levelIndex":250})");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteKeyValueStoreTest, WhatCannotHoldASaveIsNamedInPlainWords) {
    // An ordinary open of a FIFO for reading waits until some program writes to it. The store has
    // to recognise the kind of file first, or this test would hang instead of failing.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "fifo", "(it is not a regular file (a device, pipe or socket))"},
        {dir / "folder", "(it is a folder, not a file)"},
    };
    for (const auto& [target, says] : cases) {
        LogCapture log;
        SqliteKeyValueStore store(target);
        EXPECT_FALSE(store.IsPersistent()) << target;
        ASSERT_EQ(log.Lines().size(), 1u) << target;
        // Compared as a whole and not by prefix, since the wording of the reason is what this test
        // is about.
        EXPECT_EQ(log.Lines()[0], "warning: Preferences: cannot use " + target.string() + " as the save " +
                                      says + "; preferences will not be saved");
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo")) << "left as it was";
}

TEST_F(SqliteKeyValueStoreTest, AnUnreachableFileFallsBackToMemoryWithAWarning) {
    WriteFile(dir / "file", "x");
    // One path has a regular file where a folder is needed, so its parent cannot be created; the
    // other is itself a folder.
    const fs::path cases[] = {dir / "file" / "save.db", dir};
    for (const auto& target : cases) {
        LogCapture log;
        SqliteKeyValueStore store(target);
        EXPECT_FALSE(store.IsPersistent()) << target;
        ASSERT_EQ(log.Lines().size(), 1u) << target;
        EXPECT_EQ(log.Lines()[0].rfind("warning: Preferences: ", 0), 0u);
        // Without a file the store still works as memory: values can be read back, while Flush
        // reports false so that the caller knows nothing was saved.
        store.SetString("k", "v");
        EXPECT_EQ(store.GetString("k"), "v");
        EXPECT_FALSE(store.Flush());
    }
    // A path that cannot be used is left alone; moving aside is for files that were opened and
    // found unusable.
    EXPECT_TRUE(BrokenCopies(dir).empty());
}

// The first column of the first row of a query on the file, as another program would read it.
std::string QueryText(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // Stands for a missing row, a NULL and a query that failed alike. An empty text value still
    // comes back as an empty string.
    std::string text = "(no row)";
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // SQLite's text pointer ends with the statement, so the text has been copied into the string
    // before this.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

// Fifty rows, one of which (key7) the key index does not hold: SQLite's quick check passes such a
// file, and each write of key7 would add a second row for it.
void MakeIndexMissingARow(const fs::path& path) {
    // The table starts without a primary key, so SQLite makes no index of its own, and the partial
    // index covers 49 of the 50 rows. The schema text is then edited: the table claims a primary
    // key, and the partial index takes the name SQLite gives the automatic index of that key. The
    // next connection reads this schema and trusts the index to be complete.
    RunSql(path,
           "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
           "INSERT INTO prefs SELECT 'key' || i, 'v' || i FROM n;"
           "CREATE UNIQUE INDEX partial ON prefs(key) WHERE key <> 'key7';"
           "PRAGMA writable_schema=ON;"
           "UPDATE sqlite_master SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)' "
           "WHERE name='prefs';"
           "UPDATE sqlite_master SET name='sqlite_autoindex_prefs_1', sql=NULL WHERE name='partial';");
}

TEST_F(SqliteKeyValueStoreTest, AnIndexMissingARowIsRebuiltAndEveryRowKept) {
    MakeIndexMissingARow(path);
    // These two checks guard the fixture. The quick check does not compare index content with the
    // table, while the integrity check does, so the pair proves that the damage is of exactly this
    // kind.
    ASSERT_EQ(QueryText(path, "PRAGMA quick_check"), "ok") << "the fixture must pass the quick check";
    ASSERT_NE(QueryText(path, "PRAGMA integrity_check"), "ok");
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        EXPECT_FALSE(store.MovedAsidePath().has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("had a damaged index"), std::string::npos) << log.Lines()[0];
        // Looking up key7 through the incomplete index would miss it, so finding it shows that the
        // row was read from the table or through the rebuilt index.
        EXPECT_EQ(store.GetString("key7"), "v7");
        EXPECT_EQ(store.GetString("key50"), "v50");
        store.SetString("key7", "saved");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
    // The save after the repair must replace the row. With the old index the conflict would go
    // unseen and a second key7 row would appear.
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM prefs WHERE key = 'key7'"), "1");
    LogCapture log;
    SqliteKeyValueStore reopened(path);
    // A quiet second opening shows that the rebuilt index was stored in the file and not just used
    // in memory.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reopened.GetString("key7"), "saved");
    EXPECT_TRUE(BrokenCopies(dir).empty());
}

TEST_F(SqliteKeyValueStoreTest, ADamagedFileIsMovedAsideAndEveryReadableKeySalvaged) {
    RunSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO prefs SELECT 'key' || i, printf('%.300c', 'v') FROM n;"
                 "INSERT OR REPLACE INTO prefs VALUES('GameProfile', '{\"levelIndex\":49}');");
    // One page of rows in the middle of the table is overwritten.
    std::string bytes = ReadFile(path);
    const std::size_t page = 4096;
    // 400 rows of about 300 bytes fill roughly 30 pages, so the page at bytes 40960 to 45055 lies
    // well inside the table and away from the schema.
    ASSERT_GT(bytes.size(), 20 * page);
    for (std::size_t i = 10 * page; i < 11 * page; ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i * 13));
    WriteFile(path, bytes);

    std::size_t salvaged = 0;
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        ASSERT_TRUE(store.MovedAsidePath().has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("keys that could still be read"), std::string::npos) << log.Lines()[0];
        // The newest row and both ends of the key range lie outside the damaged page. They show
        // that the salvage goes on past the damage instead of stopping at the first error.
        EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":49})");
        EXPECT_EQ(store.GetString("key1"), std::string(300, 'v'));
        EXPECT_EQ(store.GetString("key400"), std::string(300, 'v'));
        for (int i = 1; i <= 400; ++i)
            if (auto value = store.GetString("key" + std::to_string(i))) {
                EXPECT_EQ(*value, std::string(300, 'v'));
                ++salvaged;
            }
        EXPECT_EQ(store.PendingChangeCount(), 0u) << "the salvaged keys are already in the fresh file";
    }
    // A 4096-byte page holds about 13 rows of this size, so losing one page should leave some 387
    // of the 400; the limit of 380 allows a little room.
    EXPECT_GE(salvaged, 380u) << "only the rows of the damaged page may be lost";
    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("GameProfile"), R"({"levelIndex":49})");
}

TEST_F(SqliteKeyValueStoreTest, ALeftoverJournalGoesWithItsFileNeverIntoTheFreshOne) {
    // Another program's database, cut short in the middle of a commit: the file holds half-written
    // pages and its hot journal the pages as they were.
    const fs::path other = dir / "other.db";
    RunSql(other, "CREATE TABLE scores(name TEXT, points TEXT);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                  "INSERT INTO scores SELECT 'p' || i, printf('%.300c', 's') FROM n;");
    // The committed state, taken before the writer starts. Rolling the journal back must bring the
    // file to exactly these bytes again.
    const std::string before = ReadFile(other);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &writer), SQLITE_OK);
    // The one-page cache pushes changed pages into the file itself before any commit, while the
    // journal keeps their originals. This database uses SQLite's default rollback journal, not a
    // write-ahead log.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA cache_size=1; BEGIN; UPDATE scores SET points=printf('%.900c', 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(other, path);
    // SQLite finds a journal by its name alone, so the copy must carry the save's name with
    // "-journal" added. It has to be taken before the ROLLBACK, which deletes the original.
    fs::copy_file(other.string() + "-journal", path.string() + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Makes sure that half-written pages really reached the file; otherwise the comparison with
    // the old bytes would hold without any rollback.
    ASSERT_NE(ReadFile(path), before);

    {
        SqliteKeyValueStore store(path);
        ASSERT_TRUE(store.MovedAsidePath().has_value());
        // The journal was rolled into the file it belongs to, which was then moved aside whole.
        EXPECT_EQ(ReadFile(*store.MovedAsidePath()), before);
        EXPECT_FALSE(fs::exists(path.string() + "-journal"));
        store.SetString("GameProfile", R"({"levelIndex":2})");
        ASSERT_TRUE(store.Flush());
    }
    // Had the old journal been played into the fresh file, the other program's table would turn up
    // here.
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM sqlite_master WHERE name = 'scores'"), "0");
    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("GameProfile"), R"({"levelIndex":2})");
}

TEST_F(SqliteKeyValueStoreTest, RepairKeepsTheNewestOfTwoRowsOfOneKey) {
    // Two rows of one key, which only a damaged index lets in; the later row is the later save.
    RunSql(path,
           "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL);"
           "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":12}');"
           "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":80}');"
           "INSERT INTO prefs VALUES('SoundMuted', '1');"
           "CREATE UNIQUE INDEX partial ON prefs(key) WHERE value <> '{\"levelIndex\":12}';"
           "PRAGMA writable_schema=ON;"
           "UPDATE sqlite_master SET sql='CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)' "
           "WHERE name='prefs';"
           "UPDATE sqlite_master SET name='sqlite_autoindex_prefs_1', sql=NULL WHERE name='partial';");
    LogCapture log;
    SqliteKeyValueStore store(path);
    EXPECT_TRUE(store.MovedAsidePath().has_value()) << "the index cannot be rebuilt over two rows of one key";
    // The row with 80 was inserted last and so has the higher row id. Keeping the first row found
    // would bring back the older progress, 12.
    EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":80})");
    EXPECT_EQ(store.GetString("SoundMuted"), "1");
}

TEST_F(SqliteKeyValueStoreTest, AFileCutShortKeepsTheRowsItStillHolds) {
    {
        SqliteKeyValueStore store(path);
        store.SetString("GameProfile", R"({"levelIndex":49})");
        ASSERT_TRUE(store.Flush());
    }
    // Read after the store has closed, when its log has been folded into the main file, so these
    // bytes are the whole save.
    const std::string whole = ReadFile(path);
    ASSERT_EQ(whole.size(), 3u * 4096u) << "the schema, the table and its index, a page each";
    // Cut by one byte, and cut at its last page, the index alone.
    for (const std::size_t size : {whole.size() - 1, std::size_t{2 * 4096}}) {
        // The two sizes are 12287 and 8192 bytes. Each gets its own file, so the handling of the
        // first cannot affect the second.
        const fs::path cut = dir / ("cut-" + std::to_string(size) + ".db");
        WriteFile(cut, std::string_view(whole).substr(0, size));
        LogCapture log;
        SqliteKeyValueStore store(cut);
        // The row lies in the table's page, the second of three, which both cuts leave whole. It
        // has to be found without help from the index page.
        EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":49})") << size;
        EXPECT_EQ(store.PendingChangeCount(), 0u) << size;
    }
}

// A change under way on `from`, with its first page in the journal: the journal is put beside `to`,
// and with `withFile` the file as it stood at that moment is put at `to` too.
void CopyMidChange(const fs::path& from, const fs::path& to, const std::string& value, bool withFile) {
    // The copies go to a temporary name first because `from` and `to` may be the same path. The
    // live files cannot be replaced while the writer still uses them.
    const fs::path snapshot = from.string() + ".snapshot";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(from.c_str(), &writer), SQLITE_OK);
    // Under a rollback journal, as earlier versions kept the save. Unsynced, the journal is complete
    // from its first record on, as one is once a commit syncs it.
    const std::string sql =
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=1; BEGIN; UPDATE prefs SET "
        "value='" +
        value + "'; PRAGMA user_version=" + std::to_string(SqliteKeyValueStore::FormatVersion) + ";";
    // The user_version is kept in the database header, so setting it puts the original of the
    // first page into the journal, which is what the store compares with the file. Nothing is
    // committed. No store may have `from` open here, since leaving the write-ahead log needs the
    // file to itself.
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    fs::copy_file(from.string() + "-journal", snapshot.string() + "-journal");
    if (withFile)
        fs::copy_file(from, snapshot);
    // Undoes the change in `from` and removes its own journal, so the renames below put the saved
    // copies where nothing is in use any more.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    fs::rename(snapshot.string() + "-journal", to.string() + "-journal");
    if (withFile)
        fs::rename(snapshot, to);
}

// Makes one commit per value, counting up to `index`: 30 times ending at 80 writes 51 to 80. The
// store closes on return, which leaves the file free for CopyMidChange.
void SaveTimes(const fs::path& path, int times, int index) {
    SqliteKeyValueStore store(path);
    for (int i = 0; i < times; ++i) {
        store.SetString("GameProfile", "{\"levelIndex\":" + std::to_string(index - times + 1 + i) + "}");
        ASSERT_TRUE(store.Flush());
    }
}

TEST_F(SqliteKeyValueStoreTest, OnlyAJournalWrittenForTheSaveIsRolledIntoIt) {
    const fs::path other = dir / "other.db";
    SaveTimes(path, 30, 80);
    SaveTimes(other, 10, 49);

    // Its own journal: what it holds is what the file held when the change began.
    CopyMidChange(path, path, "{\"levelIndex\":81}", true);
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        // A journal that belongs to the save is the normal trace of an interrupted commit, so it
        // is rolled back without a warning. The value is 80 again, not the uncommitted 81.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":80})");
    }
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));

    // Another save's journal is kept aside, and the save left as it was.
    CopyMidChange(other, path, "{\"levelIndex\":50}", false);
    LogCapture log;
    SqliteKeyValueStore store(path);
    EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":80})");
    EXPECT_FALSE(store.MovedAsidePath().has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    // Only the start is compared because the moved journal's name ends in a part that varies.
    EXPECT_EQ(log.Lines()[0].rfind("warning: Preferences: the journal " + path.string() +
                                       "-journal does not belong to " + path.string() +
                                       " (its copy of the first page is not this file's); moved it to " +
                                       path.string() + "-journal.foreign-",
                                   0),
              0u)
        << log.Lines()[0];
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
    EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteKeyValueStoreTest, AJournalBesideAFileWithoutAPageSizeIsNeverRead) {
    // A journal whose pages have no size, the first of them the first page, beside a file cut inside
    // its header: nothing of either can be compared, and nothing is read past the records.
    WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(84, '\0'));
    // The strings with zero bytes below are built with explicit lengths, as a plain literal would
    // stop at its first zero.
    std::string journal = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    journal += std::string(16, '\0') + std::string(4, '\0'); // no page size
    // Pads the header to 512 bytes, where the first record begins. That record is page number 1
    // and four more bytes with no page content between them, so the journal ends at byte 520.
    journal.resize(512, '\0');
    journal += std::string("\0\0\0\1", 4) + std::string(4, '\0');
    WriteFile(path.string() + "-journal", journal);
    LogCapture log;
    SqliteKeyValueStore store(path);
    // Must stop the test when it fails, because the next line reads the first entry. More than one
    // warning is allowed here, since the file beside the journal is unusable too.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].find("(the file beside it is no database)"), std::string::npos)
        << log.Lines()[0];
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
}

TEST_F(SqliteKeyValueStoreTest, ANewerColumnWithADefaultIsFilledInPlace) {
    // The extra column is NOT NULL but has a default, so a row can be written by naming just key
    // and value. That is the difference from the file made by MakeUnfillableColumn.
    RunSql(path,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL, stamp INTEGER NOT NULL DEFAULT 0);"
           "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":48}', 7);");
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(store.MovedAsidePath().has_value());
        EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":48})");
        store.SetString("SoundMuted", "1");
        ASSERT_TRUE(store.Flush());
    }
    // The new row got the column's default, while the row that was there keeps its 7.
    EXPECT_EQ(QueryText(path, "SELECT stamp FROM prefs WHERE key = 'SoundMuted'"), "0");
    EXPECT_EQ(QueryText(path, "SELECT stamp FROM prefs WHERE key = 'GameProfile'"), "7");
    EXPECT_TRUE(BrokenCopies(dir).empty());
}

TEST_F(SqliteKeyValueStoreTest, AFileOfANewerVersionIsUsedAndKeepsWhatItAdded) {
    // Holds three things the store does not know: a nullable column, a table and a higher
    // user_version. None of them prevents reading or writing keys and values.
    RunSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL, stamp INTEGER);"
                 "CREATE TABLE achievements(name TEXT);"
                 "INSERT INTO achievements VALUES('first win');"
                 "INSERT INTO prefs VALUES('GameProfile', '{\"levelIndex\":48}', 1234);"
                 "PRAGMA user_version=7;");
    {
        LogCapture log;
        SqliteKeyValueStore store(path);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        EXPECT_FALSE(store.MovedAsidePath().has_value());
        EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":48})");
        store.SetString("GameProfile", R"({"levelIndex":49})");
        store.SetString("other", "x");
        ASSERT_TRUE(store.Flush());
    }
    // The save must update the value inside the existing row. Deleting the row and inserting it
    // again, as SQLite's REPLACE does, would have turned the stamp into NULL.
    EXPECT_EQ(QueryText(path, "SELECT stamp FROM prefs WHERE key = 'GameProfile'"), "1234");
    EXPECT_EQ(QueryText(path, "SELECT value FROM prefs WHERE key = 'GameProfile'"), R"({"levelIndex":49})");
    EXPECT_EQ(QueryText(path, "SELECT name FROM achievements"), "first win");
    EXPECT_EQ(QueryText(path, "PRAGMA user_version"), "7") << "a newer stamp is never converted down";

    // The counterpart to the kept 7: a file the store creates itself gets the store's own version,
    // even when no value was ever set.
    const fs::path fresh = dir / "fresh.db";
    { SqliteKeyValueStore store(fresh); }
    EXPECT_EQ(QueryText(fresh, "PRAGMA user_version"), std::to_string(SqliteKeyValueStore::FormatVersion));
}

} // namespace
