#include "framework/profile/CorruptProfileStore.h"

#include "engine/store/PlayerPrefs.h"

namespace Vessik::Profile {

std::string CorruptProfileStore::KeyFor(std::string_view profileKey) {
    std::string key(profileKey);
    key += ".corrupt";
    return key;
}

std::string CorruptProfileStore::Keep(std::string_view profileKey, std::string_view text) {
    std::string key = KeyFor(profileKey);
    Engine::PlayerPrefs::SetString(key, text);
    Engine::PlayerPrefs::Save();
    return key;
}

} // namespace Vessik::Profile
