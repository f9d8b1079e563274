#pragma once

#include "host/script/SessionProbe.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace GameData {
class LevelInfo;
}
namespace Game {
class LevelEntity;
enum class PlayerState : int;
} // namespace Game

namespace Host {

class GameSession;

// Plays the game like a patient player: presses start, taps the level's winning order (for a level
// that cannot be won, the weakest spot it may move to), then presses continue or restart, until the
// wanted number of levels has ended, won or lost.
class Bot {
public:
    struct Result {
        int levelsWon = 0;
        int levelsLost = 0;
        long frames = 0;
        // Set when the bot got stuck (no progress within the frame budget of a fight).
        std::string error;
    };

    Bot(GameSession& session, int levelsToPlay);
    // Plays until the wanted levels have ended (or the bot got stuck).
    Result Run();
    // One move: a press, a tap or a frame; false once there is nothing left to do. Bots of sessions
    // sharing a process take turns with it.
    bool Turn();
    const Result& Outcome() const { return result_; }

private:
    bool Move();
    void PlanLevel();
    int NextSpot();
    bool Overlaid() const;
    bool Stuck() const;
    void NoteProgress();
    // Notices the fighter starting to wait (at a level's start, and after every won fight).
    void WatchFighter();

    GameSession& session_;
    SessionProbe probe_;
    int levelsToPlay_;
    Result result_;
    std::vector<int> plan_;
    std::size_t nextPlanned_ = 0;
    std::vector<bool> visited_;
    int currentSpot_ = -1;
    // The fighter waits when a level starts, and again after every won fight.
    bool fighterWaiting_ = true;
    bool levelPlanned_ = false;
    const Game::LevelEntity* seenLevel_ = nullptr;
    std::optional<Game::PlayerState> seenState_;
    long lastProgressFrame_ = 0;
    std::optional<long> firstFrame_;
};

} // namespace Host
