/*
 * Looks up one key in a save file over a read-only connection. Get turns away what plain file
 * access can already rule out, then opens the file by URI, has CheckPrefsTable judge the schema
 * and steps a single SELECT. One SQLite result code runs through these steps, and each goes ahead
 * only while the code is still good. A return before the end leaves isSave false and gives the
 * cause in fault.
 */
#include "platform/native/SqliteSaveReader.h"

#include "platform/native/SqliteSupport.h"

#include <fstream>
#include <system_error>

namespace Platform {

using namespace Sqlite;

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// The first bytes of the file, or none when it cannot be read.
std::optional<std::string> ReadHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string header(100, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A file shorter than 100 bytes is no error: the string shrinks to what was read, so an empty
    // one means not a single byte came.
    header.resize(static_cast<std::size_t>(in.gcount()));
    return header;
}

// A URI that opens the file read-only. Without companions beside it, nothing can have changed the
// file outside itself, and opening it immutable keeps SQLite from creating them either.
std::string ReadOnlyUri(const std::filesystem::path& path) {
    std::error_code error;
    bool companions = false;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        companions = companions || std::filesystem::exists(WithSuffix(path, suffix), error);
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path, error).string()) {
        // In a URI '?' and '#' would end the path and '%' would start an escape. A space (0x20)
        // becomes %20: high half 2, low half 0. The unsigned char keeps bytes from 0x80 up from
        // giving a negative index into digits.
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            constexpr char digits[] = "0123456789ABCDEF";
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (companions ? "?mode=ro" : "?mode=ro&immutable=1");
}

} // namespace

SqliteSaveReader::Lookup SqliteSaveReader::Get(const std::filesystem::path& path, const std::string& key) {
    Lookup result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        result.fault = "it is not a regular file";
        return result;
    }
    const std::optional<std::string> header = ReadHeader(path);
    if (!header) {
        result.fault = "it cannot be read";
        return result;
    }
    // The explicit length keeps the zero byte that ends the magic. A header under 16 bytes gives a
    // shorter substr and so compares unequal.
    constexpr std::string_view magic("SQLite format 3\0", 16);
    if (header->empty()) {
        result.fault = "it is empty";
        return result;
    }
    if (header->substr(0, magic.size()) != magic) {
        result.fault = "it is not an SQLite database";
        return result;
    }

    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(ReadOnlyUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite may hand out a handle even when opening fails, so it is owned before the code is
    // looked at.
    Database db(raw);
    std::string reason;
    if (code == SQLITE_OK && CheckPrefsTable(db.get(), reason, code) != SchemaVerdict::Usable) {
        result.fault = reason;
        return result;
    }
    Statement lookup;
    // A usable verdict leaves SQLITE_DONE in code, from the walk over the columns.
    if (code == SQLITE_OK || code == SQLITE_DONE)
        lookup = Prepare(db.get(), "SELECT value FROM prefs WHERE key = ?1", code);
    if (code == SQLITE_OK)
        code = BindText(lookup.get(), 1, key);
    if (code == SQLITE_OK)
        code = sqlite3_step(lookup.get());
    if (code == SQLITE_ROW) {
        result.value = ColumnText(lookup.get(), 0);
        code = SQLITE_DONE;
    }
    // An absent key gets here with SQLITE_DONE straight from the step: still a save, with value
    // unset.
    if (code != SQLITE_DONE) {
        result.fault = Describe(db.get(), code);
        return result;
    }
    result.isSave = true;
    return result;
}

} // namespace Platform
