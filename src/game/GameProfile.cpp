/*
 * Turns the level index into the stored JSON text and back. FromJson keeps the object it read, and
 * ToJson writes the index into a copy of it, so the other members survive a read followed by a
 * write.
 */
#include "game/GameProfile.h"

#include "data/LevelIndex.h"
#include "engine/json/Json.h"

#include <cmath>
#include <optional>

namespace Game {

namespace {

using Json = Engine::Json;

constexpr const char* IndexKey = "levelIndex";

// The member as a level index, when it is a whole number in range however it was written.
std::optional<int> ReadIndex(const std::optional<Json>& parsed) {
    if (!parsed)
        return std::nullopt;
    const Json& member = *parsed;
    if (member.IsUnsigned()) {
        const auto value = member.AsUint64();
        return value <= static_cast<std::uint64_t>(GameData::LevelIndex::Max) ? std::optional<int>(value)
                                                                              : std::nullopt;
    }
    if (member.GetKind() == Json::Kind::Integer) {
        const auto value = member.AsInt64();
        return GameData::LevelIndex::IsValid(value) ? std::optional<int>(static_cast<int>(value))
                                                    : std::nullopt;
    }
    if (member.IsFloat()) {
        const double value = member.AsDouble();
        // The range is tested before the cast, which is undefined for a double whose value no int
        // can hold. So 1e2 gives 100, while 5.5 and -1.0 are refused.
        if (std::isfinite(value) && value == std::floor(value) && value >= 0.0 &&
            value <= static_cast<double>(GameData::LevelIndex::Max))
            return static_cast<int>(value);
    }
    return std::nullopt;
}

// A stored value as a message shows it: its text, cut short when long.
std::string Shown(const std::string& valueText) {
    constexpr std::size_t Longest = 40;
    // A text of 41 characters becomes its first 37 and three dots, 40 in all.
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
    // Starts at 0 for a missing member; only a member that was found can empty it, so member is
    // not null in the fault below.
    std::optional<int> index = 0;
    const Engine::StoredObject::Member* member = json->Find(IndexKey);
    if (member != nullptr)
        index = ReadIndex(Json::Parse(member->valueText));
    if (!index) {
        fault = "its levelIndex " + Shown(member->valueText) + " is not a whole number in 0 ... " +
                std::to_string(GameData::LevelIndex::Max);
        return false;
    }
    // Both fields change only after the checks have passed, so a refused text leaves the profile
    // as it was.
    levelIndex = *index;
    _stored = std::move(*json);
    return true;
}

} // namespace Game
