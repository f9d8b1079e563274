#pragma once

#include <string>
#include <string_view>

namespace Game {

// The player's own settings beside the sound switch, kept under their own key of the save:
// vibration on a tap taken and a fight won or lost, and reduced motion (a short, steady camera shot
// after a level ends in place of the long swinging one).
struct PlayerOptions {
    static constexpr std::string_view Key = "PlayerOptions";

    bool vibration = true;
    bool reducedMotion = false;

    // A missing or unreadable entry gives the defaults.
    static PlayerOptions Load();
    void Save() const;
    std::string ToJson() const;
    static PlayerOptions FromJson(std::string_view text);

    // What the board reads while it plays (set by the settings when they change).
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);
};

} // namespace Game
