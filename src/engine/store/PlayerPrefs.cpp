/*
 * Forwards each call to the store of the current runtime, looked up anew every time; changes wait
 * there until Save flushes them.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Runtime.h"

namespace Engine {

IKeyValueStore& PlayerPrefs::Store() {
    return Runtime::Current().services.Store();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Store().GetString(key);
    // The optional is a local, so its string can be moved out. A stored empty string is returned
    // as such, not replaced by the default.
    return value ? std::move(*value) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

bool PlayerPrefs::Save() {
    return Store().Flush();
}

} // namespace Engine
