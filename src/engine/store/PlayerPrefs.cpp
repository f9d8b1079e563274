/*
 * Forwards each preference call to the store chosen at that moment by Store. Switching stores
 * copies nothing between them, and the fallback keeps its values while another is installed.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/store/MemoryKeyValueStore.h"

namespace Engine {

namespace {
IKeyValueStore* installed = nullptr;

IKeyValueStore& Fallback() {
    static MemoryKeyValueStore store;
    return store;
}
} // namespace

void PlayerPrefs::SetStore(IKeyValueStore* store) {
    installed = store;
}

IKeyValueStore& PlayerPrefs::Store() {
    return installed != nullptr ? *installed : Fallback();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Store().GetString(key);
    // The default stands in only for an absent key; a stored empty string is returned as it is.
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
