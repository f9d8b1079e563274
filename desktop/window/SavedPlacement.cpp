/*
 * Turns a window placement into JSON text and back, and keeps that text under one key of the
 * store. Reading checks each field: a bad size discards the whole placement, while a bad position
 * or fullscreen flag costs only itself.
 */
#include "window/SavedPlacement.h"

#include "engine/json/Json.h"
#include "engine/store/IKeyValueStore.h"

namespace Desktop {

namespace {

constexpr int kSmallest = 64;
constexpr int kLargest = 8192;
// A position further out than this is no place a display shows.
constexpr int kFarthest = 1 << 20;

// The type is tested before the number is read. Both bounds are included, so a width of 64 passes
// and 63 fails, and a value that passes fits an int.
bool IntIn(const Engine::Json& value, int low, int high) {
    return value.IsInteger() && value.AsInt64() >= low && value.AsInt64() <= high;
}

} // namespace

std::optional<Platform::WindowPlacement> SavedPlacement::Load(const Engine::IKeyValueStore& store) {
    const auto text = store.GetString(kKey);
    return text ? Parse(*text) : std::nullopt;
}

// Does not flush; WindowPlay::Run does that after saving.
void SavedPlacement::Save(Engine::IKeyValueStore& store, const Platform::WindowPlacement& placement) {
    store.SetString(kKey, Format(placement));
}

std::optional<Platform::WindowPlacement> SavedPlacement::Parse(const std::string& text) {
    const Engine::Json json = Engine::Json::Parse(text).value_or(Engine::Json());
    if (!json.IsObject())
        return std::nullopt;
    // A missing field reads as an empty value, which the type checks below turn down like a wrong
    // type.
    const auto field = [&json](const char* name) {
        const Engine::Json* found = json.Find(name);
        return found != nullptr ? *found : Engine::Json();
    };
    if (!IntIn(field("width"), kSmallest, kLargest) || !IntIn(field("height"), kSmallest, kLargest))
        return std::nullopt;
    Platform::WindowPlacement placement;
    placement.size = {static_cast<int>(field("width").AsInt64()),
                      static_cast<int>(field("height").AsInt64())};
    // Both coordinates must hold: with x 100 and no y, the position stays unset and the size is
    // still used. Negative coordinates are accepted.
    if (IntIn(field("x"), -kFarthest, kFarthest) && IntIn(field("y"), -kFarthest, kFarthest))
        placement.position =
            glm::ivec2(static_cast<int>(field("x").AsInt64()), static_cast<int>(field("y").AsInt64()));
    placement.fullscreen = field("fullscreen").IsBoolean() && field("fullscreen").AsBool();
    return placement;
}

std::string SavedPlacement::Format(const Platform::WindowPlacement& placement) {
    Engine::Json json = Engine::Json::Object();
    // An unset position is left out, and parsing the text gives an unset position again.
    if (placement.position) {
        json["x"] = placement.position->x;
        json["y"] = placement.position->y;
    }
    json["width"] = placement.size.x;
    json["height"] = placement.size.y;
    json["fullscreen"] = placement.fullscreen;
    return json.Dump();
}

} // namespace Desktop
