#pragma once

#include "platform/native/WindowPlacement.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class IKeyValueStore;
}

namespace Desktop {

// The window's placement kept in the save under its own key, beside the game's profile, as JSON:
// {"x":100,"y":80,"width":720,"height":1280,"fullscreen":false}.
class SavedPlacement {
public:
    static constexpr std::string_view kKey = "DesktopWindow";

    // The remembered placement; none when nothing usable is stored (absent, not JSON, a size outside
    // 64..8192).
    static std::optional<Platform::WindowPlacement> Load(const Engine::IKeyValueStore& store);
    static void Save(Engine::IKeyValueStore& store, const Platform::WindowPlacement& placement);

    static std::optional<Platform::WindowPlacement> Parse(const std::string& text);
    static std::string Format(const Platform::WindowPlacement& placement);
};

} // namespace Desktop
