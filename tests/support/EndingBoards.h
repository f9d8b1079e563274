#pragma once

#include "game/GameState.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

// Two boards of three spots in a row whose first move ends the level. In the first, spot 1 is
// stronger than the fighter. In the second, spot 1 leads back to the spawn only and spot 2 is reached
// from nowhere: winning at 1 loses at a dead end.
inline constexpr const char* kLostFightBoard = R"({"spotsXSize": 1, "spotsYSize": 3,
 "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
 "locationSpots": [{"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
                   {"id": 1, "unitsHP": 20, "position": [0, 0, 0], "connectedSpotsIds": [0, 2]},
                   {"id": 2, "unitsHP": 3, "position": [0, 0, 3], "connectedSpotsIds": [1]}]})";
inline constexpr const char* kDeadEndBoard = R"({"spotsXSize": 1, "spotsYSize": 3,
 "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
 "locationSpots": [{"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
                   {"id": 1, "unitsHP": 5, "position": [0, 0, 0], "connectedSpotsIds": [0]},
                   {"id": 2, "unitsHP": 3, "position": [0, 0, 3], "connectedSpotsIds": [1]}]})";

// Writes a board to a level file at the path and gives the path back.
inline std::filesystem::path WriteBoard(const std::filesystem::path& path, const char* board) {
    std::ofstream(path) << board;
    return path;
}

// Presses PLAY, taps spot 1 and runs frames (up to ten seconds of them) until the game is over;
// whether it is.
inline bool PlayTheFirstMoveToTheEnd(Host::GameSession& session) {
    Host::SessionProbe probe(session);
    std::string error;
    if (!probe.Press(Host::ScreenButton::Start, error) || !probe.TapSpot(1, error))
        return false;
    for (int frame = 0; frame < 60 * 10 && session.Phase() != Game::GameState::GAMEOVER; ++frame)
        session.Step(1);
    return session.Phase() == Game::GameState::GAMEOVER;
}

} // namespace TestSupport
