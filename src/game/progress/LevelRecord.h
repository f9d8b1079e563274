#pragma once

#include "game/progress/CalendarDay.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Game {

// What the player has done, kept under its own key of the save: the positions in the pack of the
// levels won, and the daily levels won (the last day and how many days in a row up to it).
struct LevelRecord {
    static constexpr std::string_view Key = "LevelRecord";

    std::set<int> cleared;
    std::optional<CalendarDay> lastDailyWon;
    int dailyStreak = 0;

    // A missing or unreadable entry reads as an empty record; `fault` says what was wrong.
    static LevelRecord Load(std::string& fault);
    void Save() const;

    std::string ToJson() const;
    static std::optional<LevelRecord> FromJson(std::string_view text, std::string& fault);

    // Counts the daily level of `day` as won: a win the day after the last one extends the run.
    void WinDaily(CalendarDay day);
    // Days in a row as seen on `today`: a run that ended before yesterday counts as none.
    int StreakOn(CalendarDay today) const;
    bool DailyWonOn(CalendarDay day) const { return lastDailyWon == day; }
};

} // namespace Game
