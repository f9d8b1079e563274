#include "game/GameProfile.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Game {

std::string GameProfile::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["levelIndex"] = levelIndex;
    return json.dump();
}

bool GameProfile::FromJson(std::string_view text, std::string& fault) {
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        fault = "it is not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        fault = "it is not a JSON object";
        return false;
    }
    const auto member = json.find("levelIndex");
    if (member == json.end()) {
        levelIndex = 0;
        return true;
    }
    const bool inRange = (member->is_number_unsigned() &&
                          member->get<std::uint64_t>() <= static_cast<std::uint64_t>(MaxLevelIndex)) ||
                         (member->is_number_integer() && !member->is_number_unsigned() &&
                          member->get<std::int64_t>() >= 0 && member->get<std::int64_t>() <= MaxLevelIndex);
    if (!inRange) {
        fault = "its levelIndex " + member->dump() + " is not an integer in 0 ... 2147483646";
        return false;
    }
    levelIndex = member->get<int>();
    return true;
}

} // namespace Game
