#pragma once

#include "host/script/ScreenButton.h"

#include <string>

namespace Host {

// One command of a headless play script, with the line it came from.
struct ScriptCommand {
    enum class Kind { Wait, Frames, TapSpot, TapPoint, Press, Pause, Resume, Dump, Quit };

    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0.0; // Wait
    long frames = 0;      // Frames
    int spotId = 0;       // TapSpot
    float x = 0.0f;       // TapPoint, pixels from the top left
    float y = 0.0f;
    ScreenButton screen = ScreenButton::Start; // Press
    int level = 0;                             // Press of a level on the map (1 up); 0 for a button
};

} // namespace Host
