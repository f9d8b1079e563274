#include "game/GameProfile.h"

#include "data/LevelIndex.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace Game {

namespace {

// The JSON type the content reader uses: one parser in the web build, not two.
using Json = nlohmann::ordered_json;

constexpr const char* IndexKey = "levelIndex";

// The member as a level index, when it is a whole number in range however it was written.
std::optional<int> ReadIndex(const Json& member) {
    if (member.is_number_unsigned()) {
        const auto value = member.get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(GameData::LevelIndex::Max) ? std::optional<int>(value)
                                                                              : std::nullopt;
    }
    if (member.is_number_integer()) {
        const auto value = member.get<std::int64_t>();
        return GameData::LevelIndex::IsValid(value) ? std::optional<int>(static_cast<int>(value))
                                                    : std::nullopt;
    }
    if (member.is_number_float()) {
        const double value = member.get<double>();
        if (std::isfinite(value) && value == std::floor(value) && value >= 0.0 &&
            value <= static_cast<double>(GameData::LevelIndex::Max))
            return static_cast<int>(value);
    }
    return std::nullopt;
}

// A stored value as a message shows it: its text, cut short when long.
std::string Shown(const std::string& valueText) {
    constexpr std::size_t Longest = 40;
    return valueText.size() <= Longest ? valueText : valueText.substr(0, Longest - 3) + "...";
}

} // namespace

std::string GameProfile::ToJson() const {
    Engine::StoredObject json = _stored;
    json.Set(IndexKey, std::to_string(levelIndex));
    return json.ToText();
}

bool GameProfile::FromJson(std::string_view text, std::string& fault) {
    std::optional<Engine::StoredObject> json = Engine::StoredObject::Read(text, fault);
    if (!json)
        return false;
    std::optional<int> index = 0;
    const Engine::StoredObject::Member* member = json->Find(IndexKey);
    if (member != nullptr)
        // As a view, read by the parser the other readers use (the web build carries one).
        index = ReadIndex(Json::parse(std::string_view(member->valueText), nullptr, false));
    if (!index) {
        fault = "its levelIndex " + Shown(member->valueText) + " is not a whole number in 0 ... " +
                std::to_string(GameData::LevelIndex::Max);
        return false;
    }
    levelIndex = *index;
    _stored = std::move(*json);
    return true;
}

} // namespace Game
