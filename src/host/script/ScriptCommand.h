#pragma once

#include <string>
#include <variant>

namespace Host {

// One command of a headless play script, with the line it came from.
struct ScriptCommand {
    enum class Kind { Wait, Frames, TapSpot, TapPoint, Press, Pause, Resume, Dump, Quit };
    enum class Screen { Start, Continue, Restart, Sound };

    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0.0; // Wait
    long frames = 0;      // Frames
    int spotId = 0;       // TapSpot
    float x = 0.0f;       // TapPoint, pixels from the top left
    float y = 0.0f;
    Screen screen = Screen::Start; // Press
};

} // namespace Host
