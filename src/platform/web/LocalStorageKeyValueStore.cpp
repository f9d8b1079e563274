#include "platform/web/LocalStorageKeyValueStore.h"

#include "engine/log/Log.h"

#include <emscripten/emscripten.h>

#include <utility>
#include <vector>

// Texts cross as (pointer, byte count) pairs of UTF-8 so that they may hold any character, NUL
// included. A text coming back is asked for twice: its length, then its bytes into a buffer of that
// size (JavaScript is single-threaded, so it cannot change in between).

// clang-format off
// 1 when the page may read and write its localStorage; otherwise 0 and the reason is logged to the console.
EM_JS(int, spotfight_storage_usable, (), {
    try {
        const probe = "__spotfight_probe__";
        globalThis.localStorage.setItem(probe, probe);
        globalThis.localStorage.removeItem(probe);
        return 1;
    } catch (error) {
        console.warn("localStorage is not usable: " + error);
        return 0;
    }
});

EM_JS(int, spotfight_storage_count, (), { return globalThis.localStorage.length; });

// The UTF-8 length of the key at an index, or -1 when there is none.
EM_JS(int, spotfight_storage_key_size, (int index), {
    const key = globalThis.localStorage.key(index);
    return key === null ? -1 : new TextEncoder().encode(key).length;
});

EM_JS(void, spotfight_storage_key_copy, (int index, char* out, int size), {
    const bytes = new TextEncoder().encode(globalThis.localStorage.key(index) || "");
    HEAPU8.set(bytes.subarray(0, size), out);
});

// The UTF-8 length of the item's value, or -1 when there is no such item.
EM_JS(int, spotfight_storage_value_size, (const char* key, int keySize), {
    const name = new TextDecoder().decode(HEAPU8.subarray(key, key + keySize));
    const value = globalThis.localStorage.getItem(name);
    return value === null ? -1 : new TextEncoder().encode(value).length;
});

EM_JS(void, spotfight_storage_value_copy, (const char* key, int keySize, char* out, int size), {
    const name = new TextDecoder().decode(HEAPU8.subarray(key, key + keySize));
    const bytes = new TextEncoder().encode(globalThis.localStorage.getItem(name) || "");
    HEAPU8.set(bytes.subarray(0, size), out);
});

// Sets the item (value non-null) or removes it; 1 on success, 0 when the browser refused (quota).
EM_JS(int, spotfight_storage_write, (const char* key, int keySize, const char* value, int valueSize), {
    try {
        const name = new TextDecoder().decode(HEAPU8.subarray(key, key + keySize));
        if (value)
            globalThis.localStorage.setItem(name, new TextDecoder().decode(HEAPU8.subarray(value, value + valueSize)));
        else
            globalThis.localStorage.removeItem(name);
        return 1;
    } catch (error) {
        console.warn("localStorage refused a write: " + error);
        return 0;
    }
});
// clang-format on

namespace Platform {

namespace {

int Size(std::string_view text) {
    return static_cast<int>(text.size());
}

std::optional<std::string> ReadItem(std::string_view key) {
    const int size = spotfight_storage_value_size(key.data(), Size(key));
    if (size < 0)
        return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    spotfight_storage_value_copy(key.data(), Size(key), value.data(), size);
    return value;
}

bool WriteItem(std::string_view key, const std::optional<std::string>& value) {
    return spotfight_storage_write(key.data(), Size(key), value ? value->data() : nullptr,
                                   value ? Size(*value) : 0) != 0;
}

} // namespace

LocalStorageKeyValueStore::LocalStorageKeyValueStore() {
    persistent_ = spotfight_storage_usable() != 0;
    if (!persistent_) {
        Engine::Log::Warning("Preferences: the browser's localStorage cannot be used; the profile is kept in "
                             "memory and is lost when the page closes");
        return;
    }
    Values values;
    const int count = spotfight_storage_count();
    for (int i = 0; i < count; ++i) {
        const int size = spotfight_storage_key_size(i);
        if (size < 0)
            continue;
        std::string key(static_cast<std::size_t>(size), '\0');
        spotfight_storage_key_copy(i, key.data(), size);
        if (auto value = ReadItem(key))
            values.insert_or_assign(std::move(key), std::move(*value));
    }
    Load(std::move(values));
}

bool LocalStorageKeyValueStore::WriteChanges(const Changes& changes) {
    // What each item held before, to put back if a later write is refused.
    std::vector<std::pair<const std::string*, std::optional<std::string>>> written;
    written.reserve(changes.size());
    for (const auto& [key, value] : changes) {
        std::optional<std::string> previous = ReadItem(key);
        if (!WriteItem(key, value)) {
            for (auto it = written.rbegin(); it != written.rend(); ++it)
                WriteItem(*it->first, it->second);
            Engine::Log::Warning(
                "Preferences: could not save to the browser's localStorage (the browser refused "
                "to store \"" +
                key + "\", most likely because its storage is full)");
            return false;
        }
        written.emplace_back(&key, std::move(previous));
    }
    return true;
}

} // namespace Platform
