#pragma once

#include "engine/store/IKeyValueStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Platform {

// The key-value store in an SQLite file with one table, prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Every row is read at opening and held in memory; changes wait for Flush, which writes them in one
// transaction with full syncing under a rollback journal, so a crash or power cut at any moment leaves
// the file with either all of the old values or all of the new ones. A file that is not such a database
// (not a database at all, damaged, or with other tables) is moved aside under the suffix
// ".broken-YYYYMMDD-HHMMSS" with a warning, and a fresh one is made. When no file can be used at all
// the store keeps working in memory, warns once, and every Flush reports failure.
// Nothing is written on destruction: what was not flushed is lost.
class SqliteKeyValueStore final : public Engine::IKeyValueStore {
public:
    explicit SqliteKeyValueStore(std::filesystem::path path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    const std::filesystem::path& Path() const { return path_; }
    // False when the store fell back to memory.
    bool IsPersistent() const { return db_ != nullptr; }
    // Where an unusable file found at opening was moved, if one was.
    const std::optional<std::filesystem::path>& MovedAsidePath() const { return movedAside_; }
    // Changes not yet flushed.
    std::size_t PendingChangeCount() const { return pending_.size(); }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    enum class OpenResult { Ok, Broken, Unavailable };

    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckSchema(std::string& reason);
    OpenResult LoadRows(std::string& reason);
    bool MoveAside(std::string& reason);
    bool WritePending(std::string& reason);

    std::filesystem::path path_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::map<std::string, std::string, std::less<>> values_;
    // Keys changed since the last successful flush: the new value, or none for a deletion.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
    std::optional<std::filesystem::path> movedAside_;
};

} // namespace Platform
