#pragma once

namespace Game {

// The fighter's phase, written by the player's states and read by the level rules and the roads.
enum class PlayerState : int { WAITING = 0, TRANSITION = 1, FIGHTING = 2, GAMEOVER = 3 };

inline const char* EnumName(PlayerState state) {
    switch (state) {
    case PlayerState::WAITING:
        return "WAITING";
    case PlayerState::TRANSITION:
        return "TRANSITION";
    case PlayerState::FIGHTING:
        return "FIGHTING";
    case PlayerState::GAMEOVER:
        return "GAMEOVER";
    }
    return "Unknown";
}

} // namespace Game
