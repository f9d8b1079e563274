/*
 * Stores the two flags as a JSON object under one PlayerPrefs key and reads them back, with the
 * member defaults standing in for what is missing. The reduced motion flag also has a live copy in
 * the runtime's services. Load and Save do not touch that copy, so the caller has to set it
 * through SetReducedMotion.
 */
#include "game/settings/PlayerOptions.h"

#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/store/PlayerPrefs.h"

namespace Game {

namespace {

using Json = Engine::Json;

// Only a JSON true or false is taken; a number or a string under the name gives the fallback.
bool ReadFlag(const Json& json, const char* name, bool fallback) {
    const Json* found = json.Find(name);
    return found != nullptr && found->IsBoolean() ? found->AsBool() : fallback;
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
    return Json{{"vibration", vibration}, {"reducedMotion", reducedMotion}}.Dump();
}

PlayerOptions PlayerOptions::FromJson(std::string_view text) {
    PlayerOptions options;
    const Json json = Json::Parse(text).value_or(Json());
    if (!json.IsObject())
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
