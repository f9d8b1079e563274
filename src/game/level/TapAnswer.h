#pragma once

namespace Game {

// What became of a tap on a spot, as the player is told it.
enum class TapAnswer {
    Taken,   // the spot became the fighter's target
    Refused, // the fighter waits, but cannot go there now
    Busy,    // the fighter is running or fighting, and heeds no tap
};

} // namespace Game
