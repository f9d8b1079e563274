#include "game/GameProfile.h"

#include "data/LevelIndex.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace Game {

namespace {

using Json = nlohmann::ordered_json;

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

} // namespace

std::string GameProfile::ToJson() const {
    // Parsed as a string_view, like every other reader here: one parser instantiation in the binary.
    Json json = _stored.empty() ? Json::object() : Json::parse(std::string_view(_stored));
    json["levelIndex"] = levelIndex;
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool GameProfile::FromJson(std::string_view text, std::string& fault) {
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        fault = "it is not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        fault = "it is not a JSON object";
        return false;
    }
    const auto member = json.find("levelIndex");
    std::optional<int> index = 0;
    if (member != json.end())
        index = ReadIndex(*member);
    if (!index) {
        fault = "its levelIndex " + member->dump(-1, ' ', false, Json::error_handler_t::replace) +
                " is not a whole number in 0 ... " + std::to_string(GameData::LevelIndex::Max);
        return false;
    }
    levelIndex = *index;
    const bool onlyIndex = json.size() == (member != json.end() ? 1u : 0u);
    _stored = onlyIndex ? std::string() : json.dump(-1, ' ', false, Json::error_handler_t::replace);
    return true;
}

} // namespace Game
