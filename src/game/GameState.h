#pragma once

namespace Game {

// The game phase, owned by the game flow and followed by the screens.
enum class GameState : int { START = 0, ACTION = 1, WIN = 2, GAMEOVER = 3 };

inline const char* EnumName(GameState state) {
    switch (state) {
    case GameState::START:
        return "START";
    case GameState::ACTION:
        return "ACTION";
    case GameState::WIN:
        return "WIN";
    case GameState::GAMEOVER:
        return "GAMEOVER";
    }
    return "Unknown";
}

} // namespace Game
