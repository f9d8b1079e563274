#include "platform/native/SqliteKeyValueStore.h"

#include "platform/native/PrivateFolder.h"

#include "engine/log/Log.h"

#include <ctime>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace Platform {

using namespace Sqlite;

namespace {

// Local time as year to second, for file names. With a four-digit year it takes 15 characters,
// well within the buffer.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const std::size_t size = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, size);
}

// Appends to the file name itself, with no separator: "save.db" and "-wal" give "save.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// The path, or when it is taken the first of path-2, path-3, ... that is free.
std::filesystem::path FreeName(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path name = path;
    for (int attempt = 2; std::filesystem::exists(name, error) && attempt < 1000; ++attempt)
        name = WithSuffix(path, "-" + std::to_string(attempt));
    return name;
}

// SQLite's companion files: a leftover journal must travel with its database, never be replayed
// into the fresh one.
constexpr std::string_view kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// All rows of PRAGMA integrity_check joined, or "ok".
int RunIntegrityCheck(sqlite3* db, std::string& verdict) {
    int code = SQLITE_OK;
    Statement check = Prepare(db, "PRAGMA integrity_check", code);
    if (code != SQLITE_OK)
        return code;
    verdict.clear();
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        if (!verdict.empty())
            verdict += "; ";
        verdict += ColumnText(check.get(), 0);
    }
    // SQLITE_DONE is the normal end of the rows, so it is reported as success. Damage found by the
    // check is in the verdict, not in the code.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Succeeds only when a row was read; otherwise version keeps its old value and the code returned
// is not SQLITE_OK.
int ReadUserVersion(sqlite3* db, int& version) {
    int code = SQLITE_OK;
    Statement statement = Prepare(db, "PRAGMA user_version", code);
    if (code == SQLITE_OK && (code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        version = sqlite3_column_int(statement.get(), 0);
        return SQLITE_OK;
    }
    return code;
}

// Why `path` cannot hold a save whatever it holds (a folder, a pipe), or nothing when it can.
std::string NotAFileFault(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return "it is a folder, not a file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "it is not a regular file (a device, pipe or socket)";
    return {};
}

} // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, SaveDurability durability)
    : path_(std::move(path))
    , durability_(durability) {
    Open();
}

void SqliteKeyValueStore::Open() {
    std::error_code error;
    const std::filesystem::path parent = path_.parent_path();
    if (!parent.empty() && !PrivateFolder::Create(parent, error)) {
        Engine::Log::Warning("Preferences: cannot create the folder " + parent.string() + " (" +
                             error.message() + "); preferences will not be saved");
        return;
    }

    if (const std::string kind = NotAFileFault(path_); !kind.empty()) {
        Engine::Log::Warning("Preferences: cannot use " + path_.string() + " as the save (" + kind +
                             "); preferences will not be saved");
        return;
    }
    if (!TakeLock())
        return;
    SetAsideForeignJournal();

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Broken) {
        StartFresh(reason);
        return;
    }
    if (result != OpenResult::Ok) {
        db_.reset();
        Load({});
        Engine::Log::Warning("Preferences: cannot open " + path_.string() + " (" + reason +
                             "); preferences will not be saved");
    }
}

bool SqliteKeyValueStore::TakeLock() {
    SaveLock::Outcome outcome = SaveLock::Outcome::Failed;
    std::string fault;
    lock_ = SaveLock::Take(path_, outcome, fault);
    if (outcome == SaveLock::Outcome::Taken)
        return true;
    if (outcome == SaveLock::Outcome::InUse) {
        inUse_ = true;
        ReadWithoutWriting();
        Engine::Log::Warning("Preferences: " + path_.string() +
                             " is in use by another copy of the game; this copy plays on without saving");
    } else {
        Engine::Log::Warning("Preferences: cannot lock " + SaveLock::LockPath(path_).string() + " (" + fault +
                             "); preferences will not be saved");
    }
    return false;
}

void SqliteKeyValueStore::SetAsideForeignJournal() {
    const std::filesystem::path journal = WithSuffix(path_, "-journal");
    std::error_code error;
    if (!std::filesystem::exists(journal, error) || !std::filesystem::exists(path_, error))
        return;
    std::string why;
    if (JournalBelongs(path_, journal, why))
        return;
    const std::filesystem::path target = FreeName(WithSuffix(journal, ".foreign-" + Timestamp()));
    std::filesystem::rename(journal, target, error);
    if (error) {
        // Left there, SQLite would roll it into the save at the first read.
        std::filesystem::remove(journal, error);
        Engine::Log::Warning("Preferences: the journal " + journal.string() + " does not belong to " +
                             path_.string() + " (" + why + "); removed it");
        return;
    }
    Engine::Log::Warning("Preferences: the journal " + journal.string() + " does not belong to " +
                         path_.string() + " (" + why + "); moved it to " + target.string() +
                         " and left the save as it was");
}

void SqliteKeyValueStore::ReadWithoutWriting() {
    // The copy that holds the lock may be writing: its file is read as it stands, never repaired or
    // moved, and this copy keeps no connection to it.
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(raw);
    std::string reason;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(raw, 2000);
        if (CheckPrefsTable(raw, reason, code) != SchemaVerdict::Usable || LoadRows(reason) != OpenResult::Ok)
            Load({});
    }
    db_.reset();
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(std::string& reason) {
    sqlite3* raw = nullptr;
    const int openCode =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    const auto failed = [&](int code) {
        reason = Describe(db_.get(), code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    };
    if (openCode != SQLITE_OK)
        return failed(openCode);
    sqlite3_extended_result_codes(raw, 1);
    // Another process holding the file briefly (a second copy of the game, a backup) is waited for.
    sqlite3_busy_timeout(raw, 2000);

    const char* synchronous =
        durability_ == SaveDurability::PowerCut ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (const int code = Execute(raw, synchronous); code != SQLITE_OK)
        return failed(code);
    if (OpenResult integrity = CheckIntegrity(reason); integrity != OpenResult::Ok)
        return integrity;
    if (OpenResult schema = PrepareSchema(reason); schema != OpenResult::Ok)
        return schema;
    // Only a file known to be a save changes mode. Each commit is then appended to the write-ahead
    // log and, under FULL, made durable by one sync of it; under NORMAL it waits in the system's cache,
    // which a killed process does not lose. The file itself is written, and synced, only when the log
    // is checkpointed (every thousand pages, and when the store closes). A commit cut short leaves log
    // frames without a commit mark, which are never read. A rollback journal (as earlier versions
    // kept) paid four syncs a commit.
    if (const int code = Execute(raw, "PRAGMA journal_mode=WAL"); code != SQLITE_OK)
        return failed(code);
    return LoadRows(reason);
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::CheckIntegrity(std::string& reason) {
    sqlite3* db = db_.get();
    std::string verdict;
    int code = RunIntegrityCheck(db, verdict);
    // The check can run without an error and still report damage, so the code and the verdict are
    // tested separately.
    if (code == SQLITE_OK && verdict != "ok") {
        // An index that disagrees with its table is rebuilt from the table; the rows are kept.
        if (Execute(db, "REINDEX") == SQLITE_OK && RunIntegrityCheck(db, reason) == SQLITE_OK &&
            reason == "ok") {
            Engine::Log::Warning("Preferences: " + path_.string() + " had a damaged index (" + verdict +
                                 "); rebuilt it");
            // The second check left "ok" in reason, which must not pass for a failure text.
            reason.clear();
            return OpenResult::Ok;
        }
        reason = "integrity check: " + verdict;
        return OpenResult::Broken;
    }
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::PrepareSchema(std::string& reason) {
    sqlite3* db = db_.get();
    int code = SQLITE_OK;
    // Only a missing table is created. A foreign one is reported as Broken, so StartFresh moves
    // the file away instead of altering it.
    switch (CheckPrefsTable(db, reason, code)) {
    case SchemaVerdict::Usable:
        code = SQLITE_OK;
        break;
    case SchemaVerdict::Missing:
        code = Execute(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        break;
    case SchemaVerdict::Foreign:
        return OpenResult::Broken;
    case SchemaVerdict::Failed:
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    int version = 0;
    // SQLite gives 0 for a file that was never stamped, so a new file gets FormatVersion here
    // while any other stamp stays.
    if (code == SQLITE_OK)
        code = ReadUserVersion(db, version);
    // A newer version's stamp is left as it is: its file is used, never converted down.
    if (code == SQLITE_OK && version == 0)
        code = Execute(db, ("PRAGMA user_version=" + std::to_string(FormatVersion)).c_str());
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::LoadRows(std::string& reason) {
    sqlite3* db = db_.get();
    int code = SQLITE_OK;
    Statement rows = Prepare(db, "SELECT key, value FROM prefs WHERE key IS NOT NULL", code);
    Values values;
    // The loop is skipped when preparing failed, and ends on SQLITE_DONE or on an error.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(rows.get());
        if (code == SQLITE_ROW)
            values.insert_or_assign(ColumnText(rows.get(), 0), ColumnText(rows.get(), 1));
    }
    if (code != SQLITE_DONE) {
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    // Reached only after the last row was read, so a read that breaks off halfway never passes for
    // the whole save.
    Load(std::move(values));
    return OpenResult::Ok;
}

SqliteKeyValueStore::Values SqliteKeyValueStore::SalvageRows() {
    return db_ ? ReadableRows(db_.get()) : Values();
}

// The steps depend on their order: rows are salvaged while the old handle is open, and the handle
// is closed before the file is renamed. The salvaged rows are then written to the new file and
// loaded last, because a successful TryOpen has already loaded that file's empty table.
void SqliteKeyValueStore::StartFresh(const std::string& reason) {
    Values salvaged = SalvageRows();
    db_.reset();
    Load({});
    std::string failure;
    if (!MoveAside(failure)) {
        Engine::Log::Warning("Preferences: " + path_.string() + " is not a usable preferences database (" +
                             reason + ") and could not be moved aside (" + failure +
                             "); preferences will not be saved");
        return;
    }
    std::string kept;
    if (!salvaged.empty())
        kept = ", keeping the " + std::to_string(salvaged.size()) + " keys that could still be read";
    Engine::Log::Warning("Preferences: " + path_.string() + " is not a usable preferences database (" +
                         reason + "); moved it to " + movedAside_->string() + " and started a fresh one" +
                         kept);
    if (TryOpen(failure) != OpenResult::Ok) {
        db_.reset();
        Engine::Log::Warning("Preferences: cannot open " + path_.string() + " (" + failure +
                             "); preferences will not be saved");
    }
    Changes changes;
    for (const auto& [key, value] : salvaged)
        changes.emplace(key, value);
    // Without a database the salvaged values are still loaded below, so they serve for this run.
    if (db_ && !changes.empty())
        WriteChanges(changes);
    Load(std::move(salvaged));
}

bool SqliteKeyValueStore::MoveAside(std::string& reason) {
    const std::filesystem::path target = FreeName(WithSuffix(path_, ".broken-" + Timestamp()));
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) {
        reason = error.message();
        return false;
    }
    for (std::string_view companion : kCompanionSuffixes) {
        const std::filesystem::path from = WithSuffix(path_, companion);
        if (std::filesystem::exists(from, error))
            std::filesystem::rename(from, WithSuffix(target, companion), error);
        if (error) {
            // A journal that stays would be rolled into the fresh file; better to lose it.
            std::filesystem::remove(from, error);
        }
    }
    movedAside_ = target;
    return true;
}

bool SqliteKeyValueStore::WriteChanges(const Changes& changes) {
    std::string reason;
    if (!WriteInTransaction(changes, reason)) {
        // Undoes a batch that failed partway. The result is ignored, since there is no transaction
        // to undo if BEGIN was what failed.
        Execute(db_.get(), "ROLLBACK");
        Engine::Log::Warning("Preferences: could not save to " + path_.string() + " (" + reason + ")");
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::PrepareWrites(int& code) {
    sqlite3* db = db_.get();
    if (writes_.db == db)
        return true;
    // A connection whose statements are still held is kept until they are finalized, so a statement's
    // connection is never another one made at the same address.
    writes_ = {};
    // An update in place keeps the columns a newer version added to the row.
    const std::pair<Statement*, const char*> statements[] = {
        {&writes_.begin, "BEGIN IMMEDIATE"},
        {&writes_.commit, "COMMIT"},
        {&writes_.upsert, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&writes_.remove, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements)
        if (*statement = Prepare(db, sql, code); code != SQLITE_OK) {
            writes_ = {};
            return false;
        }
    writes_.db = db;
    return true;
}

int SqliteKeyValueStore::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    const int result = code == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_.get());
    sqlite3_reset(statement);
    return result;
}

bool SqliteKeyValueStore::WriteInTransaction(const Changes& changes, std::string& reason) {
    sqlite3* db = db_.get();
    int code = SQLITE_OK;
    if (PrepareWrites(code))
        code = Run(writes_.begin.get());
    for (auto it = changes.begin(); code == SQLITE_OK && it != changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* statement = value ? writes_.upsert.get() : writes_.remove.get();
        code = BindText(statement, 1, key);
        if (code == SQLITE_OK && value)
            code = BindText(statement, 2, *value);
        if (code == SQLITE_OK)
            code = Run(statement);
        sqlite3_clear_bindings(statement);
    }
    if (code == SQLITE_OK)
        code = Run(writes_.commit.get());
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return false;
    }
    return true;
}

} // namespace Platform
