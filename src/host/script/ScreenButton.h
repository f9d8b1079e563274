#pragma once

namespace Host {

// The three buttons a player presses between levels, and the sound switch (whichever of its two is shown).
enum class ScreenButton { Start, Continue, Restart, Sound };

} // namespace Host
