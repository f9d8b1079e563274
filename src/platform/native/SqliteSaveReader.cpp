/*
 * Looks up one key in a save through a connection of its own, separate from the store the game
 * writes with. Get picks between two routes: a journal with no lock holder leads to ReadRecovered,
 * where SQLite rolls back a private copy, and otherwise the file itself is opened read-only. Both
 * routes end in Read, which checks the table's shape first and then asks for the key. When a
 * statement fails for a reason other than a lock, or the integrity check does not pass, FromRows
 * scans the table instead.
 */
#include "platform/native/SqliteSaveReader.h"

#include "platform/native/SaveLock.h"
#include "platform/native/SqliteSupport.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Platform {

using namespace Sqlite;

namespace {

using Verdict = SqliteSaveReader::Verdict;
using Lookup = SqliteSaveReader::Lookup;

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The first bytes of the file, or none when it cannot be read.
std::optional<std::string> ReadHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The buffer is cut to the bytes that arrived, so a short file gives a short header and an
    // empty file an empty string, which NotASaveFault reports apart from an unreadable one.
    std::string header(100, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(in.gcount()));
    return header;
}

// Why the file at the path cannot be a save whatever SQLite makes of it, or nothing.
std::optional<std::string> NotASaveFault(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return "it is not a regular file";
    const std::optional<std::string> header = ReadHeader(path);
    if (!header)
        return "it cannot be read";
    if (header->empty())
        return "it is empty";
    // The length is given because the 16 bytes include the closing NUL, which a view built from
    // the literal alone would drop.
    constexpr std::string_view magic("SQLite format 3\0", 16);
    if (header->substr(0, magic.size()) != magic)
        return "it is not an SQLite database";
    return std::nullopt;
}

// A URI that opens the file read-only; immutable when nothing can change it meanwhile, so that
// SQLite creates nothing beside it either.
std::string ReadOnlyUri(const std::filesystem::path& path, bool immutable) {
    std::error_code error;
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path, error).string()) {
        // A bare '?' or '#' would end the path part of the URI, and '%' would start an escape.
        // Each such byte becomes two hex digits: a space (0x20) turns into %20, and the UTF-8
        // bytes C3 A9 into %C3%A9.
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// A folder of this reader's own, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder() {
        // mkdtemp writes the chosen name over the X's, so it needs a mutable string. If it fails,
        // `path_` stays empty, which ReadRecovered must test before using the folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "spotfight-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The low byte is the primary code, so extended codes match too: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

Lookup InUse() {
    Lookup lookup;
    lookup.verdict = Verdict::InUse;
    lookup.fault = "a running copy of the game kept it locked for " +
                   std::to_string(SqliteSaveReader::WaitMilliseconds / 1000) + " s";
    return lookup;
}

// The key from the rows the file still holds, past a damaged index or lost pages.
Lookup FromRows(sqlite3* db, const std::string& key, const std::string& fault) {
    // An empty result counts as unreadable rather than as a missing key, since nothing was
    // recovered that could support an answer.
    const auto rows = ReadableRows(db);
    Lookup lookup;
    if (rows.empty()) {
        lookup.verdict = Verdict::Unreadable;
        lookup.fault = fault;
        return lookup;
    }
    lookup.note =
        "the save is damaged (" + fault + "); read from the rows it still holds, as the game will keep them";
    const auto row = rows.find(key);
    lookup.verdict = row == rows.end() ? Verdict::KeyAbsent : Verdict::Found;
    if (row != rows.end())
        lookup.value = row->second;
    return lookup;
}

// Whether SQLite's full check finds the file sound.
bool PassesIntegrityCheck(sqlite3* db) {
    int code = SQLITE_OK;
    // A sound file yields the single row "ok", so the first row decides. A check that cannot be
    // run counts as not passed.
    Statement check = Prepare(db, "PRAGMA integrity_check", code);
    return code == SQLITE_OK && sqlite3_step(check.get()) == SQLITE_ROW && ColumnText(check.get(), 0) == "ok";
}

Lookup Read(sqlite3* db, int openCode, const std::string& key) {
    if (openCode != SQLITE_OK)
        return Lookup{Verdict::Unreadable, std::nullopt, Describe(db, openCode), {}};
    // Set before the first query, because opening alone does not yet take the file's locks;
    // CheckPrefsTable may be the first to meet one.
    sqlite3_busy_timeout(db, SqliteSaveReader::WaitMilliseconds);
    std::string reason;
    int code = SQLITE_OK;
    const SchemaVerdict schema = CheckPrefsTable(db, reason, code);
    // This must come before the verdicts: a locked file also gives SchemaVerdict::Failed, and
    // would otherwise be treated as damaged.
    if (IsBusy(code))
        return InUse();
    if (schema == SchemaVerdict::Missing || schema == SchemaVerdict::Foreign)
        return Lookup{Verdict::NotASave, std::nullopt, reason, {}};
    if (schema == SchemaVerdict::Failed)
        return FromRows(db, key, reason);

    Statement lookup = Prepare(db, "SELECT value FROM prefs WHERE key = ?1", code);
    if (code == SQLITE_OK)
        code = BindText(lookup.get(), 1, key);
    if (code == SQLITE_OK)
        code = sqlite3_step(lookup.get());
    if (code == SQLITE_ROW)
        return Lookup{Verdict::Found, ColumnText(lookup.get(), 0), {}, {}};
    if (IsBusy(code))
        return InUse();
    if (code != SQLITE_DONE)
        return FromRows(db, key, Describe(db, code));
    // A damaged index can miss a row the table holds.
    if (!PassesIntegrityCheck(db))
        return FromRows(db, key, "its index does not match its rows");
    return Lookup{Verdict::KeyAbsent, std::nullopt, {}, {}};
}

// The file and the journal beside it, copied and rolled back away from the original.
Lookup ReadRecovered(const std::filesystem::path& path, const std::filesystem::path& journal,
                     const std::string& key) {
    // Declared before the connection, so it is destroyed after it and the folder goes only once
    // the copy is closed.
    PrivateFolder folder;
    std::error_code error;
    const std::filesystem::path copy = folder.Path() / "save.db";
    if (folder.Path().empty() || !std::filesystem::copy_file(path, copy, error))
        return Lookup{Verdict::Unreadable, std::nullopt, "no private copy could be made to recover it", {}};
    std::string why;
    const bool belongs = JournalBelongs(path, journal, why);
    // SQLite finds a rollback journal by name, so the copy must be called save.db-journal to be
    // played back into save.db.
    if (belongs && !std::filesystem::copy_file(journal, WithSuffix(copy, "-journal"), error))
        return Lookup{Verdict::Unreadable, std::nullopt, "no private copy could be made to recover it", {}};
    sqlite3* raw = nullptr;
    // Opened for writing because the rollback changes the file; it happens on the first read,
    // inside Read.
    const int code = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database db(raw);
    Lookup lookup = Read(db.get(), code, key);
    const std::string note = belongs
                                 ? "a copy of the game stopped while saving; read as the game will recover it"
                                 : "the journal beside it belongs to another file (" + why +
                                       "); read without it, as the game will";
    lookup.note = lookup.note.empty() ? note : note + "; " + lookup.note;
    return lookup;
}

} // namespace

SqliteSaveReader::Lookup SqliteSaveReader::Get(const std::filesystem::path& path, const std::string& key) {
    if (!Exists(path))
        return Lookup{Verdict::NoFile, std::nullopt, {}, {}};
    if (const std::optional<std::string> fault = NotASaveFault(path))
        return Lookup{Verdict::NotASave, std::nullopt, *fault, {}};

    // With the lock held, a journal belongs to a save in progress, so the file is opened in place
    // and Read waits on SQLite's locks instead of recovering a copy.
    const bool held = SaveLock::IsHeld(path);
    const std::filesystem::path journal = WithSuffix(path, "-journal");
    if (!held && Exists(journal))
        return ReadRecovered(path, journal, key);
    // A held lock alone rules out immutable mode, even with no files beside the save: the holder
    // can write at any moment, and SQLite skips locking and change detection on an immutable file.
    bool companions = held;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        companions = companions || Exists(WithSuffix(path, suffix));
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(ReadOnlyUri(path, !companions).c_str(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    return Read(db.get(), code, key);
}

} // namespace Platform
