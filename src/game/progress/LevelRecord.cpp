/*
 * Turns the progress record into JSON text under one PlayerPrefs key and back, and counts the run
 * of daily wins. Reading checks each field by itself, so one bad entry does not cost the rest of
 * the progress. WinDaily changes only the record in memory; the result lasts once Save is called.
 */
#include "game/progress/LevelRecord.h"

#include "engine/json/Json.h"
#include "engine/store/PlayerPrefs.h"

#include <algorithm>

namespace Game {

namespace {
using Json = Engine::Json;
// Positions read back must lie between 0 and this bound, which also keeps the cast to int
// lossless.
constexpr int MaxClearedPosition = 1'000'000;
} // namespace

LevelRecord LevelRecord::Load(std::string& fault) {
    const std::string text = Engine::PlayerPrefs::GetString(Key);
    // Empty text gives an empty record and leaves `fault` untouched.
    if (text.empty())
        return {};
    return FromJson(text, fault).value_or(LevelRecord{});
}

void LevelRecord::Save() const {
    Engine::PlayerPrefs::SetString(Key, ToJson());
    Engine::PlayerPrefs::Save();
}

std::string LevelRecord::ToJson() const {
    Json json = Json::Object();
    Json positions = Json::Array();
    for (int position : cleared)
        positions.Push(Json(position));
    json["cleared"] = std::move(positions);
    // The streak is written only with its day, since a count means nothing without the day it
    // ended on.
    if (lastDailyWon) {
        json["lastDailyWon"] = lastDailyWon->ToText();
        json["dailyStreak"] = dailyStreak;
    }
    return json.Dump();
}

std::optional<LevelRecord> LevelRecord::FromJson(std::string_view text, std::string& fault) {
    const Json json = Json::Parse(text).value_or(Json());
    if (!json.IsObject()) {
        fault = "not a JSON object";
        return std::nullopt;
    }
    LevelRecord record;
    if (const Json* cleared = json.Find("cleared"); cleared != nullptr && cleared->IsArray())
        for (const Json& position : cleared->Elements())
            if (position.IsInteger() && position.AsInt64() >= 0 && position.AsInt64() <= MaxClearedPosition)
                record.cleared.insert(static_cast<int>(position.AsInt64()));
    if (const Json* day = json.Find("lastDailyWon"); day != nullptr && day->IsString())
        record.lastDailyWon = CalendarDay::Parse(day->AsString());
    // Relies on the day read above: without a valid one the streak stays 0.
    if (const Json* streak = json.Find("dailyStreak");
        record.lastDailyWon && streak != nullptr && streak->IsInteger())
        record.dailyStreak = static_cast<int>(std::clamp<long long>(streak->AsInt64(), 1, 1'000'000));
    return record;
}

void LevelRecord::WinDaily(CalendarDay day) {
    if (lastDailyWon == day)
        return;
    // With a streak of 3 ending on the 10th, a win on the 11th makes 4 and one on the 12th makes
    // 1. An empty lastDailyWon equals no day, so a first win also gives 1.
    dailyStreak = lastDailyWon == day.Previous() ? dailyStreak + 1 : 1;
    lastDailyWon = day;
}

int LevelRecord::StreakOn(CalendarDay today) const {
    // Yesterday still counts, because today's level can yet be won and carry the run on.
    if (lastDailyWon == today || lastDailyWon == today.Previous())
        return dailyStreak;
    return 0;
}

} // namespace Game
