#pragma once

#include "engine/log/ILogSink.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>

namespace Desktop {

// How a game is played in a window.
struct WindowPlayOptions {
    std::filesystem::path fontFile;
    glm::ivec2 size{720, 1280};
    // The size was asked for: it wins over the one the save remembers.
    bool sizeChosen = false;
    // The window's placement is read from and kept in the save (SavedPlacement).
    bool rememberPlacement = true;
    // The window manager's icon (a PNG; none when empty or unreadable).
    std::filesystem::path iconFile;
    // A PNG of the last frame is written here when the run ends (none when empty).
    std::string screenshot;
    // SDL's offscreen driver: no display, nothing shown (tests).
    bool offscreen = false;
    // Ends the run after this many frames (0: when the window is closed); the last one is shown, or
    // kept unswapped in the back buffer.
    long maxFrames = 0;
    bool showLastFrame = false;
    // Where what is worth knowing but no error goes (the run's log; none: standard error).
    Engine::ILogSink* notes = nullptr;
};

} // namespace Desktop
