#include "platform/native/SqliteSupport.h"

#include <algorithm>
#include <cctype>

namespace Platform::Sqlite {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Steps a statement to its end, calling `row` for each row; the final code (SQLITE_DONE on success).
template <typename Row>
int ForEachRow(sqlite3_stmt* statement, Row&& row) {
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        if (!row(statement))
            return SQLITE_DONE;
    return code;
}

bool HasPrefsTable(sqlite3* db, bool& hasOthers, int& code) {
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

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

SchemaVerdict CheckPrefsTable(sqlite3* db, std::string& reason, int& code) {
    reason.clear();
    bool hasOthers = false;
    const bool hasPrefs = HasPrefsTable(db, hasOthers, code);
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
        const int primaryKey = sqlite3_column_int(row, 5);
        if (name == "key" && EqualsIgnoringCase(type, "TEXT") && primaryKey == 1) {
            key = true;
        } else if (name == "value" && EqualsIgnoringCase(type, "TEXT") && primaryKey == 0) {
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

} // namespace Platform::Sqlite
