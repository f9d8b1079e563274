/*
 * Turns a window placement into JSON text and back, with Load and Save tying the two to one key of
 * the store. Parsing is strict about the size, which rejects the whole text when bad, but a bad
 * position or fullscreen value loses only that part.
 */
#include "window/SavedPlacement.h"

#include "engine/store/IKeyValueStore.h"

#include <nlohmann/json.hpp>

namespace Desktop {

namespace {

constexpr int kSmallest = 64;
constexpr int kLargest = 8192;
// A position further out than this is no place a display shows.
constexpr int kFarthest = 1 << 20;

bool IntIn(const nlohmann::json& value, int low, int high) {
    // The type is checked first because get throws on text or null. Comparing as long long lets
    // 5000000000 fail the range test instead of being cut down to an int.
    return value.is_number_integer() && value.get<long long>() >= low && value.get<long long>() <= high;
}

} // namespace

std::optional<Platform::WindowPlacement> SavedPlacement::Load(const Engine::IKeyValueStore& store) {
    const auto text = store.GetString(kKey);
    return text ? Parse(*text) : std::nullopt;
}

void SavedPlacement::Save(Engine::IKeyValueStore& store, const Platform::WindowPlacement& placement) {
    store.SetString(kKey, Format(placement));
}

std::optional<Platform::WindowPlacement> SavedPlacement::Parse(const std::string& text) {
    // The false turns exceptions off: malformed text gives a discarded value, which is not an
    // object.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto field = [&json](const char* name) {
        // A const json must not be indexed by a missing key, so absence becomes null, which fails
        // each check below.
        return json.contains(name) ? json[name] : nlohmann::json();
    };
    if (!IntIn(field("width"), kSmallest, kLargest) || !IntIn(field("height"), kSmallest, kLargest))
        return std::nullopt;
    Platform::WindowPlacement placement;
    placement.size = {field("width").get<int>(), field("height").get<int>()};
    // The position needs both halves: a good x with a missing y is dropped.
    if (IntIn(field("x"), -kFarthest, kFarthest) && IntIn(field("y"), -kFarthest, kFarthest))
        placement.position = glm::ivec2(field("x").get<int>(), field("y").get<int>());
    placement.fullscreen = field("fullscreen").is_boolean() && field("fullscreen").get<bool>();
    return placement;
}

std::string SavedPlacement::Format(const Platform::WindowPlacement& placement) {
    nlohmann::ordered_json json;
    if (placement.position) {
        json["x"] = placement.position->x;
        json["y"] = placement.position->y;
    }
    json["width"] = placement.size.x;
    json["height"] = placement.size.y;
    json["fullscreen"] = placement.fullscreen;
    return json.dump();
}

} // namespace Desktop
