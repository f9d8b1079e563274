#include "platform/native/SqliteKeyValueStore.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <system_error>
#include <vector>

namespace Platform {

namespace {

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Codes that mean the file is not a database we can trust, as opposed to one we cannot reach.
bool IsBrokenFileCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr && sqlite3_errcode(db) == code) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text)
            text += " (" + detail + ")";
    }
    return text;
}

Statement Prepare(sqlite3* db, std::string_view sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return Statement(raw);
}

int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const std::size_t size = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, size);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// SQLite's companion files: a leftover journal must travel with its database, never be replayed
// into the fresh one.
constexpr std::string_view kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

} // namespace

void SqliteKeyValueStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path)
    : path_(std::move(path)) {
    Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

void SqliteKeyValueStore::Open() {
    std::error_code error;
    const std::filesystem::path parent = path_.parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    if (error) {
        Engine::Log::Warning("Preferences: cannot create the folder " + parent.string() + " (" + error.message() +
                     "); preferences will not be saved");
        return;
    }

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Broken) {
        db_.reset();
        values_.clear();
        std::string moveFailure;
        if (!MoveAside(moveFailure)) {
            Engine::Log::Warning("Preferences: " + path_.string() + " is not a usable preferences database (" +
                         reason + ") and could not be moved aside (" + moveFailure +
                         "); preferences will not be saved");
            return;
        }
        Engine::Log::Warning("Preferences: " + path_.string() + " is not a usable preferences database (" + reason +
                     "); moved it to " + movedAside_->string() + " and started a fresh one");
        result = TryOpen(reason);
    }
    if (result != OpenResult::Ok) {
        db_.reset();
        values_.clear();
        Engine::Log::Warning("Preferences: cannot open " + path_.string() + " (" + reason +
                     "); preferences will not be saved");
    }
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(std::string& reason) {
    sqlite3* raw = nullptr;
    const int openCode =
        sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (openCode != SQLITE_OK) {
        reason = Describe(raw, openCode);
        return IsBrokenFileCode(openCode) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another process holding the file briefly (a second copy of the game, a backup) is waited for.
    sqlite3_busy_timeout(raw, 2000);

    // The rollback journal keeps each commit atomic; FULL syncs the journal before the file changes.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        const int code = Execute(raw, pragma);
        if (code != SQLITE_OK) {
            reason = Describe(raw, code);
            return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
        }
    }

    int code = SQLITE_OK;
    Statement check = Prepare(raw, "PRAGMA quick_check", code);
    if (code == SQLITE_OK)
        code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) {
        reason = Describe(raw, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Broken;
    }
    check.reset();

    if (OpenResult schema = CheckSchema(reason); schema != OpenResult::Ok)
        return schema;
    return LoadRows(reason);
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::CheckSchema(std::string& reason) {
    sqlite3* db = db_.get();
    int code = SQLITE_OK;
    Statement objects = Prepare(
        db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", code);
    bool hasPrefs = false;
    std::vector<std::string> others;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(objects.get());
        if (code != SQLITE_ROW)
            break;
        const std::string type = ColumnText(objects.get(), 0);
        const std::string name = ColumnText(objects.get(), 1);
        if (type == "table" && name == "prefs")
            hasPrefs = true;
        else
            others.push_back(type + " " + name);
    }
    if (code != SQLITE_DONE) {
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    objects.reset();

    if (!hasPrefs) {
        if (!others.empty()) {
            reason = "no prefs table; found " + others.front();
            return OpenResult::Broken;
        }
        code = Execute(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        if (code != SQLITE_OK) {
            reason = Describe(db, code);
            return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
        }
        return OpenResult::Ok;
    }

    Statement columns = Prepare(db, "PRAGMA table_info(prefs)", code);
    struct Expected {
        const char* name;
        bool notNull;
        int primaryKey;
    };
    constexpr Expected expected[] = {{"key", false, 1}, {"value", true, 0}};
    std::size_t seen = 0;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(columns.get());
        if (code != SQLITE_ROW)
            break;
        const std::string name = ColumnText(columns.get(), 1);
        const std::string type = ColumnText(columns.get(), 2);
        const bool notNull = sqlite3_column_int(columns.get(), 3) != 0;
        const int primaryKey = sqlite3_column_int(columns.get(), 5);
        if (seen >= std::size(expected) || name != expected[seen].name || !EqualsIgnoringCase(type, "TEXT") ||
            (expected[seen].notNull && !notNull) || primaryKey != expected[seen].primaryKey) {
            reason = "the prefs table has an unexpected column " + name + " " + type;
            return OpenResult::Broken;
        }
        ++seen;
    }
    if (code != SQLITE_DONE) {
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    if (seen != std::size(expected)) {
        reason = "the prefs table lacks the value column";
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::LoadRows(std::string& reason) {
    sqlite3* db = db_.get();
    int code = SQLITE_OK;
    Statement rows = Prepare(db, "SELECT key, value FROM prefs WHERE key IS NOT NULL", code);
    values_.clear();
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(rows.get());
        if (code != SQLITE_ROW)
            break;
        values_.insert_or_assign(ColumnText(rows.get(), 0), ColumnText(rows.get(), 1));
    }
    if (code != SQLITE_DONE) {
        values_.clear();
        reason = Describe(db, code);
        return IsBrokenFileCode(code) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::MoveAside(std::string& reason) {
    const std::string suffix = ".broken-" + Timestamp();
    std::error_code error;
    std::filesystem::path target = WithSuffix(path_, suffix);
    for (int attempt = 2; std::filesystem::exists(target, error) && attempt < 1000; ++attempt)
        target = WithSuffix(path_, suffix + "-" + std::to_string(attempt));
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

std::optional<std::string> SqliteKeyValueStore::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.insert_or_assign(std::string(key), std::string(value));
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool SqliteKeyValueStore::Flush() {
    if (!db_)
        return false;
    if (pending_.empty())
        return true;
    std::string reason;
    if (!WritePending(reason)) {
        Execute(db_.get(), "ROLLBACK");
        Engine::Log::Warning("Preferences: could not save to " + path_.string() + " (" + reason + ")");
        return false;
    }
    pending_.clear();
    return true;
}

bool SqliteKeyValueStore::WritePending(std::string& reason) {
    sqlite3* db = db_.get();
    int code = Execute(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return false;
    }
    Statement upsert = Prepare(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", code);
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return false;
    }
    Statement remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1", code);
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return false;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        sqlite3_reset(statement);
        code = BindText(statement, 1, key);
        if (code == SQLITE_OK && value)
            code = BindText(statement, 2, *value);
        if (code == SQLITE_OK)
            code = sqlite3_step(statement);
        if (code != SQLITE_DONE) {
            reason = Describe(db, code);
            return false;
        }
    }
    upsert.reset();
    remove.reset();
    code = Execute(db, "COMMIT");
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return false;
    }
    return true;
}

} // namespace Platform
