#pragma once

#include "engine/store/IKeyValueStore.h"

#include <string>
#include <string_view>

namespace Engine {

// The game's view of the persistent key-value store of the running session
// (Runtime::Current().services): the one its host installed, else one in memory for the run.
class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Writes the changes to persistent storage at once; false when the store could not.
    static bool Save();

    static IKeyValueStore& Store();
};

} // namespace Engine
