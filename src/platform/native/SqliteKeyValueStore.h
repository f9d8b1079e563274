#pragma once

#include "engine/store/CachedKeyValueStore.h"
#include "platform/SaveDurability.h"
#include "platform/native/SaveLock.h"
#include "platform/native/SqliteSupport.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The key-value store in an SQLite file with one table, prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL),
// stamped with the format version in `PRAGMA user_version`.
//
// Every row is read at opening and held in memory; changes wait for Flush, which writes them in one
// transaction appended to the write-ahead log, so a crash at any moment leaves the save with either all
// of the old values or all of the new ones. Under SaveDurability::PowerCut each such commit is synced
// once and so outlives a power cut too; under ProcessEnd it is left to the system to write out (a power
// cut may then lose the last commits, never tear the file), and only the log's checkpoints sync. A flush
// with nothing changed writes nothing. Files written under a rollback journal (earlier versions) are read as
// they are, a journal left mid-write rolled back first, and go on in the log's mode.
//
// Opening runs SQLite's full integrity check. A damaged index is rebuilt in place (the rows stay). A
// file that cannot be used (not a database, damaged beyond an index, or another program's database)
// is moved aside under the suffix ".broken-YYYYMMDD-HHMMSS", with its journal, and a fresh file gets
// every key that could still be read from it (past a lost index page too). A journal left beside the
// file that was not written for it is moved aside under ".foreign-YYYYMMDD-HHMMSS" before SQLite can
// roll it into the file. Files written by newer versions, with more tables or
// more columns, are used as they are and keep what this version does not know. When no file can be
// used at all the store keeps working in memory, warns once, and every Flush reports failure.
// Nothing is written on destruction: what was not flushed is lost.
//
// One copy of the game writes a save at a time: the store holds the save's SaveLock while it lives.
// A store that finds the lock taken reads the rows as they stand, warns that the save is in use,
// and keeps working in memory, so it never writes over progress the other copy made.
class SqliteKeyValueStore final : public Engine::CachedKeyValueStore {
public:
    // The format this version writes, kept in `PRAGMA user_version`.
    static constexpr int FormatVersion = 1;

    explicit SqliteKeyValueStore(std::filesystem::path path,
                                 SaveDurability durability = SaveDurability::PowerCut);
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool IsPersistent() const override { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // Where an unusable file found at opening was moved, if one was.
    const std::optional<std::filesystem::path>& MovedAsidePath() const { return movedAside_; }
    // Whether another copy of the game held the save's lock at opening.
    bool InUseElsewhere() const { return inUse_; }

private:
    enum class OpenResult { Ok, Broken, Unavailable };

    void Open();
    bool TakeLock();
    void ReadWithoutWriting();
    void SetAsideForeignJournal();
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckIntegrity(std::string& reason);
    OpenResult PrepareSchema(std::string& reason);
    OpenResult LoadRows(std::string& reason);
    Values SalvageRows();
    void StartFresh(const std::string& reason);
    bool MoveAside(std::string& reason);
    bool WriteChanges(const Changes& changes) override;
    bool WriteInTransaction(const Changes& changes, std::string& reason);
    // Prepares the statements a flush runs once for the open connection; false (and `code`) when it cannot.
    bool PrepareWrites(int& code);
    // Steps a statement that returns no rows and readies it for the next flush.
    int Run(sqlite3_stmt* statement);

    std::filesystem::path path_;
    SaveDurability durability_;
    // Taken before the file is opened and given back after it is closed.
    std::optional<SaveLock> lock_;
    Sqlite::Database db_;
    // What every flush runs, prepared for the connection `db` (declared after db_, finalized before it).
    struct Writes {
        sqlite3* db = nullptr;
        Sqlite::Statement begin, commit, upsert, remove;
    };
    Writes writes_;
    std::optional<std::filesystem::path> movedAside_;
    bool inUse_ = false;
};

} // namespace Platform
