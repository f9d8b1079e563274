#pragma once

#include <string>
#include <string_view>

namespace Vessik::Profile {

// Where a stored profile that cannot be read is kept, so that a bad value is never lost when the
// profile is written again: under the profile's key followed by ".corrupt".
class CorruptProfileStore {
public:
    // Stores `text` under the corrupt key of `profileKey`, flushes the store and returns that key.
    static std::string Keep(std::string_view profileKey, std::string_view text);

    static std::string KeyFor(std::string_view profileKey);
};

} // namespace Vessik::Profile
