/*
 * Converts between a day count, its text and the local date by way of the std::chrono calendar
 * types. The conversions pass through sys_days, whose count is the stored number: day 0 is
 * 1970-01-01 and day 31 is 1970-02-01. SetToday keeps its day in the current runtime's services,
 * and Today prefers it to the clock until it is cleared with an empty optional.
 */
#include "game/progress/CalendarDay.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace Game {

namespace {

// The whole text must be used up: for "1a" from_chars reads 1 and stops early, which the end check
// rejects. Empty text is an error as well.
bool ReadNumber(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string CalendarDay::ToText() const {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return Engine::Format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<CalendarDay> CalendarDay::Parse(std::string_view text) {
    // The length check comes first, so the indexing and the substr calls below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(text.substr(0, 4), year) || !ReadNumber(text.substr(5, 2), month) ||
        !ReadNumber(text.substr(8, 2), day))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Turns down dates with the right shape that don't exist, such as 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    return CalendarDay{static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count())};
}

CalendarDay CalendarDay::Today() {
    if (const std::optional<int>& fixed = Engine::Runtime::Current().services.fixedDay)
        return CalendarDay{*fixed};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // The local date is counted as it stands, so the day changes at local midnight, not at
    // midnight UTC.
    return CalendarDay{static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count())};
}

void CalendarDay::SetToday(std::optional<CalendarDay> day) {
    Engine::Runtime::Current().services.fixedDay = day ? std::optional<int>(day->days) : std::nullopt;
}

} // namespace Game
