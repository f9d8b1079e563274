/*
 * Shared SQLite helpers: thin wrappers that prepare, bind and read text, and the judgements on
 * whether a file is a usable save. CheckPrefsTable decides whether the prefs table can be used,
 * and ReadableRows collects what a damaged table still yields. JournalBelongs works without
 * SQLite, comparing the raw bytes of a journal with the database header, so it can be asked before
 * any connection is opened that would play the journal back. Failures travel as SQLite result
 * codes, which Describe turns into sentences.
 */
#include "platform/native/SqliteSupport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <optional>

namespace Platform::Sqlite {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal with three iterators would read past a shorter
    // `b`. The casts keep bytes above 0x7f from reaching tolower as negative values, which is
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Steps a statement to its end, calling `row` for each row; the final code (SQLITE_DONE on success).
template <typename Row>
int ForEachRow(sqlite3_stmt* statement, Row&& row) {
    int code = SQLITE_ROW;
    // A callback that returns false ends the walk, and this too is reported as SQLITE_DONE, so the
    // callback has to record for itself why it stopped.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        if (!row(statement))
            return SQLITE_DONE;
    return code;
}

bool HasPrefsTable(sqlite3* db, bool& hasOthers, int& code) {
    // The escape makes the underscore literal; in LIKE a bare one matches any character, and a
    // table called "sqlitedata" would be skipped as internal. SQLite's own objects, such as the
    // automatic index behind a text primary key, are left out.
    Statement objects = Prepare(
        db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", code);
    if (code != SQLITE_OK)
        return false;
    bool hasPrefs = false;
    hasOthers = false;
    code = ForEachRow(objects.get(), [&](sqlite3_stmt* row) {
        if (ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs")
            hasPrefs = true;
        else
            hasOthers = true;
        return true;
    });
    return hasPrefs;
}

} // namespace

bool IsBrokenFileCode(int code) {
    // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return "it is not an SQLite database";
    case SQLITE_CORRUPT:
        return "the file is damaged";
    case SQLITE_FORMAT:
        return "the file is in a format this version cannot read";
    case SQLITE_CANTOPEN:
        return "the file cannot be opened";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission to use the file is denied";
    case SQLITE_READONLY:
        return "the file or its folder can only be read";
    case SQLITE_IOERR:
        return "the file cannot be read or written";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program is using the file";
    case SQLITE_NOMEM:
        return "out of memory";
    default:
        break;
    }
    std::string text = sqlite3_errstr(code);
    // The connection remembers only its latest error, so its message is added only while that
    // error is still the one being described.
    if (db != nullptr && sqlite3_errcode(db) == code) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text)
            text += " (" + detail + ")";
    }
    return text;
}

Statement Prepare(sqlite3* db, std::string_view sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    // On failure `raw` stays null and the returned Statement is empty, so callers test `code`
    // before stepping it.
    code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return Statement(raw);
}

int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before the size: the first call may convert the value to UTF-8, and the
    // size must be that of the converted text. Using the size also keeps embedded NULs. An SQL
    // NULL comes back as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's buffer may go
    // away before the statement is stepped. Parameter indexes start at 1.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

SchemaVerdict CheckPrefsTable(sqlite3* db, std::string& reason, int& code) {
    reason.clear();
    bool hasOthers = false;
    const bool hasPrefs = HasPrefsTable(db, hasOthers, code);
    // Tested before `hasPrefs`, which is also false when the schema could not be read; a read
    // failure must not pass for a missing table. Both codes are normal here, the walk ending in
    // SQLITE_DONE.
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        reason = Describe(db, code);
        return SchemaVerdict::Failed;
    }
    if (!hasPrefs) {
        reason = hasOthers ? "it holds other tables and no prefs table" : "it holds no prefs table";
        return hasOthers ? SchemaVerdict::Foreign : SchemaVerdict::Missing;
    }

    Statement columns = Prepare(db, "PRAGMA table_info(prefs)", code);
    if (code != SQLITE_OK) {
        reason = Describe(db, code);
        return SchemaVerdict::Failed;
    }
    bool key = false;
    bool value = false;
    code = ForEachRow(columns.get(), [&](sqlite3_stmt* row) {
        const std::string name = ColumnText(row, 1);
        const std::string type = ColumnText(row, 2);
        const bool notNull = sqlite3_column_int(row, 3) != 0;
        const bool hasDefault = sqlite3_column_type(row, 4) != SQLITE_NULL;
        // The column's place in the primary key, counted from 1, or 0 when it is not part of it.
        // With PRIMARY KEY(key, slot), slot gets 2 and the table is refused below.
        const int primaryKey = sqlite3_column_int(row, 5);
        if (name == "key" && EqualsIgnoringCase(type, "TEXT") && primaryKey == 1) {
            key = true;
        } else if (name == "value" && EqualsIgnoringCase(type, "TEXT") && primaryKey == 0) {
            // Other columns are tolerated if a row can be inserted without naming them: "note
            // TEXT" passes, as does "note TEXT NOT NULL DEFAULT 'x'", but "note TEXT NOT NULL"
            // makes the table foreign.
            value = true;
        } else if (primaryKey != 0 || (notNull && !hasDefault)) {
            reason = "the prefs table has a column " + name + " " + type + " that this version cannot fill";
            return false;
        }
        return true;
    });
    if (code != SQLITE_DONE) {
        reason = Describe(db, code);
        return SchemaVerdict::Failed;
    }
    if (!reason.empty())
        return SchemaVerdict::Foreign;
    if (!key || !value) {
        reason =
            key ? "the prefs table lacks a text value column" : "the prefs table lacks a text key column";
        return SchemaVerdict::Foreign;
    }
    return SchemaVerdict::Usable;
}

std::map<std::string, std::string, std::less<>> ReadableRows(sqlite3* db) {
    std::map<std::string, std::pair<sqlite3_int64, std::string>, std::less<>> found;
    // A schema naming a page the file no longer has (a lost index) would stop every statement.
    Execute(db, "PRAGMA writable_schema=ON");
    // A scan ends at the first page it cannot read, so the table is walked from both ends: the
    // first pass gathers rows before the damage, the second those after it. NOT INDEXED keeps both
    // on the table itself.
    for (const char* sql : {"SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid",
                            "SELECT rowid, key, value FROM prefs NOT INDEXED ORDER BY rowid DESC"}) {
        int code = SQLITE_OK;
        Statement rows = Prepare(db, sql, code);
        while (rows && code == SQLITE_OK && sqlite3_step(rows.get()) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 1) != SQLITE_TEXT)
                continue;
            const sqlite3_int64 rowid = sqlite3_column_int64(rows.get(), 0);
            auto [it, added] = found.try_emplace(ColumnText(rows.get(), 1), rowid, std::string());
            // A damaged index can let one key into two rows; the higher rowid wins in either
            // direction. With "lang" in rows 3 and 9, the value of row 9 is kept whichever is met
            // first.
            if (added || it->second.first <= rowid)
                it->second = {rowid, ColumnText(rows.get(), 2)};
        }
    }
    Execute(db, "PRAGMA writable_schema=OFF");
    std::map<std::string, std::string, std::less<>> rows;
    for (auto& [key, row] : found)
        rows.emplace(key, std::move(row.second));
    return rows;
}

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    // Needs four bytes from `at` on, which callers ensure by checking sizes first. The bytes 00 00
    // 10 00 give 4096.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The database's page size from its header (1 stands for 65536), or 0 when there is no header.
std::uint32_t PageSize(const std::string& header) {
    if (header.size() < 100)
        return 0;
    const std::uint32_t size =
        static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
    return size == 1 ? 65536 : size;
}

} // namespace

bool JournalBelongs(const std::filesystem::path& database, const std::filesystem::path& journal,
                    std::string& why) {
    constexpr std::array<unsigned char, 8> magic = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const std::optional<std::string> header = ReadBytes(database, 100);
    std::error_code error;
    const std::uintmax_t journalSize = std::filesystem::file_size(journal, error);
    std::ifstream in(journal, std::ios::binary);
    if (!header || error || !in) {
        why = "it cannot be read";
        return false;
    }
    const auto read = [&in](std::uintmax_t at, std::string& bytes) {
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
    };
    const std::uint32_t databasePageSize = PageSize(*header);
    // 512 is SQLite's smallest page size, and the 0 for a missing header falls here too. Past this
    // point the header is known to hold its full 100 bytes, so the fixed offsets below are in
    // range.
    if (databasePageSize < 512) {
        why = "the file beside it is no database";
        return false;
    }
    const std::uint32_t counter = BigEndian(*header, 24);
    // The journal is a run of segments, each a header padded to a sector and its page records.
    std::string head(28, '\0');
    for (std::uintmax_t at = 0; at + head.size() <= journalSize && read(at, head);) {
        if (!std::equal(magic.begin(), magic.end(), head.begin(),
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
            break; // SQLite plays nothing back past a header it does not recognise
        const std::uint32_t records = BigEndian(head, 8);
        const std::uint32_t sector = BigEndian(head, 20);
        const std::uint32_t pageSize = BigEndian(head, 24);
        if (pageSize != databasePageSize) {
            why = "its pages are of another size";
            return false;
        }
        // A sector smaller than the header would put records on top of it, and zero would break
        // the rounding at the end of the loop.
        if (sector < head.size() || sector > 65536)
            break;
        // A record is a four-byte page number, the page as it was before the change, and a
        // four-byte checksum: 4104 bytes for 4096-byte pages.
        std::string record(4 + std::uintmax_t{pageSize} + 4, '\0');
        std::uintmax_t next = at + sector;
        // A count of 0 means the header was never completed, so records are read for as long as
        // whole ones fit in the file.
        for (std::uint32_t i = 0; (records == 0 || i < records) && next + record.size() <= journalSize; ++i) {
            if (!read(next, record))
                break;
            next += record.size();
            if (BigEndian(record, 0) != 1)
                continue;
            const std::uint32_t before = BigEndian(record, 4 + 24);
            // A file in write-ahead mode moves no change counter: the one journal written for it is
            // the one that takes it out of that mode, which holds its first page as it still is.
            const bool logged = static_cast<unsigned char>((*header)[18]) == 2;
            // The first page may or may not have been rewritten before the writer stopped, so its
            // change counter equals the journalled one or is one higher: 41 in the journal fits 41
            // or 42 in the file.
            const bool same = logged ? record.compare(4, header->size(), *header) == 0
                                     : record.compare(4, 16, header->substr(0, 16)) == 0 &&
                                           (counter == before || counter == before + 1);
            if (!same) {
                why = "its copy of the first page is not this file's";
                return false;
            }
            return true;
        }
        // The next segment starts on a sector boundary. With 512-byte sectors and three 4104-byte
        // records, `next` is 12824 and rounds up to 13312.
        at = (next + sector - 1) / sector * sector;
    }
    // No copy of the first page to compare: nothing shows that it is another file's.
    return true;
}

} // namespace Platform::Sqlite
