#pragma once

#include <filesystem>
#include <string>

namespace Host {
class GameSession;
}

namespace Desktop {

using Host::GameSession;

// Draws the session's current frame offscreen (no display needed) at the game's screen size and
// writes it as a PNG.
class OffscreenCapture {
public:
    static bool Write(const GameSession& game, const std::filesystem::path& fontFile,
                      const std::filesystem::path& png, std::string& error);
};

} // namespace Desktop
