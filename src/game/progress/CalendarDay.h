#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Game {

// A calendar date as a count of days since 1970-01-01, written "YYYY-MM-DD".
struct CalendarDay {
    int days = 0;

    std::string ToText() const;
    // Null unless the text is a real date written "YYYY-MM-DD".
    static std::optional<CalendarDay> Parse(std::string_view text);
    // The local date now, or the day set for the running session (scripts and tests fix the date
    // this way).
    static CalendarDay Today();
    static void SetToday(std::optional<CalendarDay> day);

    CalendarDay Previous() const { return {days - 1}; }
    bool operator==(const CalendarDay&) const = default;
};

} // namespace Game
