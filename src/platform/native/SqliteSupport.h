#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Sqlite {

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Codes that mean the file is not a database we can trust, as opposed to one we cannot reach.
bool IsBrokenFileCode(int code);
// What the code means for the file, in plain words; for codes without plain words, SQLite's text with
// the connection's own message when it adds something.
std::string Describe(sqlite3* db, int code);
Statement Prepare(sqlite3* db, std::string_view sql, int& code);
int Execute(sqlite3* db, const char* sql);
std::string ColumnText(sqlite3_stmt* statement, int column);
int BindText(sqlite3_stmt* statement, int index, std::string_view text);

enum class SchemaVerdict { Usable, Missing, Foreign, Failed };
// Whether the database holds a prefs table this build can read and write: a text primary key `key`
// and a text `value`. Columns and tables added by newer versions are accepted as long as a row may
// be written without them. `reason` says what was wrong.
SchemaVerdict CheckPrefsTable(sqlite3* db, std::string& reason, int& code);

// Every row of the prefs table that can still be read from a damaged file, walked from both ends
// without its index and past a schema that names pages the file lost. Where one key has several rows,
// the one written last (the highest row id) wins.
std::map<std::string, std::string, std::less<>> ReadableRows(sqlite3* db);

// Whether the rollback journal beside a database may have been written for it: its pages are of the
// database's size and its copy of the first page, when it has one, is the one the database had when
// the interrupted change began (a change counter equal to the database's or one behind it; for a
// database in write-ahead mode, which moves no counter, the same first page byte for byte). SQLite
// would roll any journal into the file beside it; one of another file's changes would overwrite this
// one's pages. A journal without a copy of the first page cannot be told apart and is taken. `why`
// says what did not match.
bool JournalBelongs(const std::filesystem::path& database, const std::filesystem::path& journal,
                    std::string& why);

} // namespace Platform::Sqlite
