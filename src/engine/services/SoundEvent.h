#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Engine {

// What the game reports for the sound to answer; the content pack says which sound each one plays.
enum class SoundEvent {
    TapTaken,   // a tapped spot became the fighter's target
    TapRefused, // a tapped spot cannot be reached now
    Run,        // the fighter sets off along a road
    Hit,        // a blow lands during a fight
    FightWon,
    FightLost,
    LevelWon,
    GameOver,
    Button,  // a screen's button was pressed
    TapBusy, // a spot was tapped while the fighter runs or fights
};

inline constexpr std::array<std::string_view, 10> kSoundEventNames{
    "tapTaken",  "tapRefused", "run",      "hit",    "fightWon",
    "fightLost", "levelWon",   "gameOver", "button", "tapBusy"};

constexpr std::string_view SoundEventName(SoundEvent event) {
    return kSoundEventNames[static_cast<std::size_t>(event)];
}

constexpr std::optional<SoundEvent> SoundEventNamed(std::string_view name) {
    for (std::size_t i = 0; i < kSoundEventNames.size(); ++i)
        if (kSoundEventNames[i] == name)
            return static_cast<SoundEvent>(i);
    return std::nullopt;
}

} // namespace Engine
