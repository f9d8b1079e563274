#include "game/progress/LevelRecord.h"

#include "engine/store/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Game {

namespace {
using Json = nlohmann::ordered_json;
constexpr int MaxClearedPosition = 1'000'000;
} // namespace

LevelRecord LevelRecord::Load(std::string& fault) {
    const std::string text = Engine::PlayerPrefs::GetString(Key);
    if (text.empty())
        return {};
    return FromJson(text, fault).value_or(LevelRecord{});
}

void LevelRecord::Save() const {
    Engine::PlayerPrefs::SetString(Key, ToJson());
    Engine::PlayerPrefs::Save();
}

std::string LevelRecord::ToJson() const {
    Json json = Json::object();
    json["cleared"] = Json(cleared);
    if (lastDailyWon) {
        json["lastDailyWon"] = lastDailyWon->ToText();
        json["dailyStreak"] = dailyStreak;
    }
    return json.dump();
}

std::optional<LevelRecord> LevelRecord::FromJson(std::string_view text, std::string& fault) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        fault = "not a JSON object";
        return std::nullopt;
    }
    LevelRecord record;
    if (const auto cleared = json.find("cleared"); cleared != json.end() && cleared->is_array())
        for (const Json& position : *cleared)
            if (position.is_number_integer() && position.get<long long>() >= 0 &&
                position.get<long long>() <= MaxClearedPosition)
                record.cleared.insert(position.get<int>());
    if (const auto day = json.find("lastDailyWon"); day != json.end() && day->is_string())
        record.lastDailyWon = CalendarDay::Parse(day->get<std::string>());
    if (const auto streak = json.find("dailyStreak");
        record.lastDailyWon && streak != json.end() && streak->is_number_integer())
        record.dailyStreak = static_cast<int>(std::clamp<long long>(streak->get<long long>(), 1, 1'000'000));
    return record;
}

void LevelRecord::WinDaily(CalendarDay day) {
    if (lastDailyWon == day)
        return;
    dailyStreak = lastDailyWon == day.Previous() ? dailyStreak + 1 : 1;
    lastDailyWon = day;
}

int LevelRecord::StreakOn(CalendarDay today) const {
    if (lastDailyWon == today || lastDailyWon == today.Previous())
        return dailyStreak;
    return 0;
}

} // namespace Game
