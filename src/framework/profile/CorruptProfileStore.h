#pragma once

#include <string>
#include <string_view>

namespace Vessik::Profile {

// Where a stored profile that cannot be read is kept, so that a bad value is never lost when the
// profile is written again: under the profile's key followed by ".corrupt", and each further bad
// value under ".corrupt-2", ".corrupt-3" and so on. The same text found again reuses its key.
class CorruptProfileStore {
public:
    // Stores `text` under the next corrupt key of `profileKey`, flushes the store and returns that key.
    static std::string Keep(std::string_view profileKey, std::string_view text);

    // The key of the `number`th value kept for `profileKey`, from 1.
    static std::string KeyFor(std::string_view profileKey, int number = 1);
};

} // namespace Vessik::Profile
