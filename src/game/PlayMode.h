#pragma once

namespace Game {

// Which kind of level is on the board: the pack's at the level index, a won one played again from
// the map, or the day's level.
enum class PlayMode { Pack, Replay, Daily };

} // namespace Game
