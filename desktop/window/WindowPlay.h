#pragma once

#include "window/WindowPlayOptions.h"

#include <filesystem>
#include <iosfwd>

namespace Host {
class GameSession;
}

namespace Desktop {

using Host::GameSession;

// Plays a game session in a window: frames on the wall clock, capped at the game's target frame rate;
// mouse and touch feed the engine's pointer; the game's screen is the window's drawable area and
// follows its resizes; losing focus or minimising pauses the application and coming back resumes it;
// the close button stops the game as the destruction of its entry component does. The window opens
// where the save remembers it (key SavedPlacement::kKey), and is remembered there when it closes.
class WindowPlay {
public:
    // Exit codes: 0 played until closed, 1 the window, the renderer or the screenshot failed.
    static int Run(GameSession& game, const WindowPlayOptions& options, std::ostream& err);
};

} // namespace Desktop
