#include "game/settings/PlayerOptions.h"

#include "engine/core/Runtime.h"
#include "engine/store/PlayerPrefs.h"

#include <nlohmann/json.hpp>

namespace Game {

namespace {

using Json = nlohmann::ordered_json;

bool ReadFlag(const Json& json, const char* name, bool fallback) {
    const auto found = json.find(name);
    return found != json.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

} // namespace

PlayerOptions PlayerOptions::Load() {
    return FromJson(Engine::PlayerPrefs::GetString(Key));
}

void PlayerOptions::Save() const {
    Engine::PlayerPrefs::SetString(Key, ToJson());
    Engine::PlayerPrefs::Save();
}

std::string PlayerOptions::ToJson() const {
    return Json{{"vibration", vibration}, {"reducedMotion", reducedMotion}}.dump();
}

PlayerOptions PlayerOptions::FromJson(std::string_view text) {
    PlayerOptions options;
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object())
        return options;
    options.vibration = ReadFlag(json, "vibration", options.vibration);
    options.reducedMotion = ReadFlag(json, "reducedMotion", options.reducedMotion);
    return options;
}

bool PlayerOptions::ReducedMotion() {
    return Engine::Runtime::Current().services.reducedMotion;
}

void PlayerOptions::SetReducedMotion(bool reduced) {
    Engine::Runtime::Current().services.reducedMotion = reduced;
}

} // namespace Game
