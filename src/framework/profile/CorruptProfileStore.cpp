/*
 * Tries numbered keys in the player preferences until one can take the unreadable text without
 * overwriting a different one, then writes and flushes it.
 */
#include "framework/profile/CorruptProfileStore.h"

#include "engine/store/PlayerPrefs.h"

namespace Vessik::Profile {

std::string CorruptProfileStore::KeyFor(std::string_view profileKey, int number) {
    std::string key(profileKey);
    key += ".corrupt";
    // Number 1 gets no suffix: "save" gives "save.corrupt", while number 2 gives "save.corrupt-2".
    if (number > 1)
        key += "-" + std::to_string(number);
    return key;
}

std::string CorruptProfileStore::Keep(std::string_view profileKey, std::string_view text) {
    // The first free key, or the one already holding this very text.
    std::string key;
    for (int number = 1;; ++number) {
        key = KeyFor(profileKey, number);
        const auto kept = Engine::PlayerPrefs::Store().GetString(key);
        if (!kept || *kept == text)
            break;
    }
    Engine::PlayerPrefs::SetString(key, text);
    Engine::PlayerPrefs::Save();
    return key;
}

} // namespace Vessik::Profile
