/*
 * Translates between buttons and their script names through one table, with the button's value as
 * the index in both directions.
 */
#include "host/script/ScreenButton.h"

#include <array>

namespace Host {

namespace {
// The order must follow the enum's values; a swapped pair would still compile and name the wrong
// buttons.
constexpr std::array<std::string_view, ScreenButtonCount> kNames = {
    "start",         "continue",  "restart",        "sound",          "map",     "back",
    "daily",         "again",     "restart-level",  "undo",           "hint",    "settings",
    "sound-setting", "vibration", "reduced-motion", "reset-progress", "confirm",
};
} // namespace

std::string_view ScreenButtonName(ScreenButton button) {
    return kNames[static_cast<std::size_t>(button)];
}

// Matches the exact spelling, case included; an unknown name gives nullopt.
std::optional<ScreenButton> ScreenButtonNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<ScreenButton>(i);
    return std::nullopt;
}

// Written out separately from kNames, so a new name has to be added to both.
std::string_view ScreenButtonNames() {
    return "start, continue, restart, sound, map, back, daily, again, restart-level, undo, hint, settings, "
           "sound-setting, vibration, reduced-motion, reset-progress, confirm or level N";
}

} // namespace Host
