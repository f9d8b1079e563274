#pragma once

#include <optional>
#include <string_view>

namespace Host {

// The buttons a player presses: the three between levels, the sound switch (whichever of its two is
// shown), and the controls of the map, the settings and play (restart, undo, hint).
enum class ScreenButton {
    Start,
    Continue,
    Restart,
    Sound,
    Map,
    Back,
    Daily,
    Again,
    RestartLevel,
    Undo,
    Hint,
    Settings,
    SoundSetting,
    Vibration,
    ReducedMotion,
    ResetProgress,
    Confirm,
};

inline constexpr int ScreenButtonCount = static_cast<int>(ScreenButton::Confirm) + 1;

// The name a script presses the button by ("start", "restart-level", …).
std::string_view ScreenButtonName(ScreenButton button);
std::optional<ScreenButton> ScreenButtonNamed(std::string_view name);
// Every name, for messages: "start, continue, …".
std::string_view ScreenButtonNames();

} // namespace Host
