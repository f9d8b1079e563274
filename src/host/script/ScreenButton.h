#pragma once

namespace Host {

// The three buttons a player presses between levels.
enum class ScreenButton { Start, Continue, Restart };

} // namespace Host
