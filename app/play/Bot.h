#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GameData {
class LevelInfo;
}

namespace Play {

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
        // Set when the bot got stuck (no progress within the frame budget of a level).
        std::string error;
    };

    Bot(GameSession& session, int levelsToPlay);
    Result Run();

private:
    void PlanLevel();
    int NextSpot();
    bool Overlaid() const;
    bool Stuck() const;

    GameSession& session_;
    int levelsToPlay_;
    Result result_;
    std::vector<int> plan_;
    std::size_t nextPlanned_ = 0;
    std::vector<bool> visited_;
    int currentSpot_ = -1;
    // The fighter waits when a level starts, and again after every won fight.
    bool fighterWaiting_ = true;
    bool levelPlanned_ = false;
    long levelStartFrame_ = 0;
};

} // namespace Play
