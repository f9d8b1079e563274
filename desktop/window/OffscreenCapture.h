#pragma once

#include "render/Screenshot.h"

#include <filesystem>
#include <optional>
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
    // The same frame's pixels; none (with the reason) when no offscreen GL context can be had.
    static std::optional<Render::Screenshot> Draw(const GameSession& game,
                                                  const std::filesystem::path& fontFile, std::string& error);
};

} // namespace Desktop
