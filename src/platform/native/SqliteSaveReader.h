#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Reads single values from a save file without changing anything. The file is opened read-only
// (immutable when nothing but the file itself is there and no copy of the game holds it), so no
// journal, no conversion, no move, nothing created beside it, whatever the file holds:
// - a save a running copy of the game is writing is waited for a while;
// - a save left mid-write by a copy that stopped (its journal beside it) is read from a private copy
//   of the two, rolled back as the game will roll it back; a journal written for another file is
//   left out of that copy;
// - a save whose index is damaged, or that lost pages, is read from the rows it still holds.
class SqliteSaveReader {
public:
    enum class Verdict {
        Found,      // `value` holds the stored text
        KeyAbsent,  // the save holds no such key
        NoFile,     // nothing at the path
        NotASave,   // the file is no save (`fault` says why)
        InUse,      // a running copy of the game kept the file locked for the whole wait
        Unreadable, // the file is a save too damaged to read (`fault` says why)
    };
    struct Lookup {
        Verdict verdict = Verdict::Unreadable;
        std::optional<std::string> value;
        std::string fault;
        // How the answer was read, when not from the file as it stands ("it was left mid-write; ...").
        std::string note;
    };

    static constexpr int WaitMilliseconds = 2000;

    static Lookup Get(const std::filesystem::path& path, const std::string& key);
};

} // namespace Platform
