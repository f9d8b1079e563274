#pragma once

#include <string>

namespace GameData {

// Authored settings of the outside services the scene's start-up components reach.
struct ServicesSettings {
    // The key under which the install-attribution service knows the app. Never logged.
    std::string attributionApiKey;
};

} // namespace GameData
