#pragma once

#include "audio/SoundRecipe.h"
#include "content/JsonReader.h"
#include "data/SoundsContent.h"

#include <optional>
#include <vector>

namespace Content {

// Reads the sound files of a pack (docs/content.md describes them).
//
// A recipe file is one object: {"name", "volume", "pitchVariation", "volumeVariation", "layers": [{"wave",
// "from", "to", "delay", "duration", "attack", "release", "volume"}, ...]}. The events file maps the
// game's events to recipe names ({"events": {"tapTaken": "tap", ...}, "fightHits": [0.2, 0.5]}). Every
// fault goes to the reader, at its place; the record is still returned so that the caller can go on
// reading (it is used only when no fault was found).
class SoundParser {
public:
    // Limits that keep a bad recipe from baking minutes of sound or frequencies nobody hears.
    static constexpr float kLongestSeconds = 5.0f;
    static constexpr float kLowestHz = 10.0f;
    static constexpr float kHighestHz = 20000.0f;
    static constexpr std::size_t kMostLayers = 8;

    static std::optional<Audio::SoundRecipe> ReadRecipe(const JsonReader::Json& document, JsonReader& reader);
    // Fills the event table and the hit times of `sounds`, whose recipes are already read.
    static void ReadEvents(const JsonReader::Json& document, JsonReader& reader,
                           GameData::SoundsContent& sounds);
};

} // namespace Content
