/*
 * Turns parsed JSON into sound recipes and into the table that links game events to them.
 * ReadRecipe checks one document and hands its layers to ReadLayer; both pass their numbers
 * through ReadRanged, which reports a value out of range and leaves the target as it was.
 * ReadEvents looks names up in sounds.recipes and stores their indices, so the recipes must be in
 * place before it runs. Faults collect in the JsonReader while reading goes on, so a returned
 * record alone does not mean that the input was valid.
 */
#include "content/SoundParser.h"
#include "engine/core/Format.h"

#include <string>

namespace Content {

namespace {

using Json = JsonReader::Json;
using Presence = JsonReader::Presence;

// Reads an optional number into target, reporting one outside [low, high].
void ReadRanged(const Json& object, std::string_view path, std::string_view key, float low, float high,
                float& target, JsonReader& reader, Presence presence = Presence::Optional) {
    const auto value = reader.ReadFloat(object, path, key, presence);
    if (!value)
        return;
    if (*value < low || *value > high) {
        reader.Error(JsonReader::Key(path, key),
                     Engine::Format("must lie between {} and {}, found {}", low, high, *value));
        return;
    }
    // Reached only by a value within the limits, both of which are allowed themselves. Otherwise
    // target keeps what the caller put there, so a default set beforehand survives a missing key.
    target = *value;
}

// Returns nothing when the object or one of its fields is refused. A layer that fails only the two
// timing checks at the end is still returned, with the fault in the reader.
std::optional<Audio::SoundLayer> ReadLayer(const Json& value, const std::string& path, JsonReader& reader) {
    if (!reader.ExpectObject(value, path,
                             {"wave", "from", "to", "delay", "duration", "attack", "release", "volume"}))
        return std::nullopt;
    // The reader may already hold faults from earlier layers, so only growth from this count shows
    // that the present layer has one.
    const std::size_t errorsBefore = reader.ErrorCount();
    Audio::SoundLayer layer;
    if (const auto wave = reader.ReadEnum<Audio::Waveform>(value, path, "wave",
                                                           {{"sine", Audio::Waveform::Sine},
                                                            {"square", Audio::Waveform::Square},
                                                            {"triangle", Audio::Waveform::Triangle},
                                                            {"saw", Audio::Waveform::Saw},
                                                            {"noise", Audio::Waveform::Noise}}))
        layer.wave = *wave;
    ReadRanged(value, path, "from", SoundParser::kLowestHz, SoundParser::kHighestHz, layer.fromHz, reader,
               Presence::Required);
    // The fallback for a missing "to" is a constant pitch. This must stand between the two reads:
    // with "from" 440 and no "to", both ends are 440.
    layer.toHz = layer.fromHz;
    ReadRanged(value, path, "to", SoundParser::kLowestHz, SoundParser::kHighestHz, layer.toHz, reader);
    ReadRanged(value, path, "delay", 0.0f, SoundParser::kLongestSeconds, layer.delay, reader);
    // The lower limit is above zero, so a layer without length is refused.
    ReadRanged(value, path, "duration", 0.001f, SoundParser::kLongestSeconds, layer.duration, reader,
               Presence::Required);
    ReadRanged(value, path, "attack", 0.0f, SoundParser::kLongestSeconds, layer.attack, reader);
    ReadRanged(value, path, "release", 0.0f, SoundParser::kLongestSeconds, layer.release, reader);
    ReadRanged(value, path, "volume", 0.0f, 4.0f, layer.volume, reader);
    // The checks below relate fields to each other. A rejected field still holds its default, so
    // comparing it would produce misleading follow-up faults.
    if (reader.ErrorCount() != errorsBefore)
        return std::nullopt;
    // Omitted fields take part with their defaults. Attack 0.3 and release 0.3 do not fit a
    // duration of 0.5, as they add up to 0.6.
    if (layer.attack + layer.release > layer.duration)
        reader.Error(path,
                     Engine::Format("attack {} and release {} together last longer than the duration {}",
                                    layer.attack, layer.release, layer.duration));
    // Each value can be in range while the sum is not: delay 3 and duration 2.5 end at 5.5 s, past
    // the limit of 5.
    if (layer.delay + layer.duration > SoundParser::kLongestSeconds)
        reader.Error(path, Engine::Format("the layer ends {} s into the sound; a sound lasts at most {} s",
                                          layer.delay + layer.duration, SoundParser::kLongestSeconds));
    return layer;
}

} // namespace

std::optional<Audio::SoundRecipe> SoundParser::ReadRecipe(const Json& document, JsonReader& reader) {
    if (!reader.ExpectObject(document, "", {"name", "volume", "pitchVariation", "volumeVariation", "layers"}))
        return std::nullopt;
    Audio::SoundRecipe recipe;
    if (const auto name = reader.ReadString(document, "", "name")) {
        recipe.name = *name;
        if (name->empty() || name->find_first_of(" \t\r\n") != std::string::npos)
            reader.Error("name", "a sound's name is one word, found \"" + *name + "\"");
    }
    ReadRanged(document, "", "volume", 0.0f, 4.0f, recipe.volume, reader);
    ReadRanged(document, "", "pitchVariation", 0.0f, 0.5f, recipe.pitchVariation, reader);
    ReadRanged(document, "", "volumeVariation", 0.0f, 1.0f, recipe.volumeVariation, reader);
    if (const Json* layers = reader.ReadArray(document, "", "layers")) {
        // A wrong count does not stop the loop below, so faults inside the layers are reported in
        // the same run.
        if (layers->Size() == 0 || layers->Size() > kMostLayers)
            reader.Error("layers",
                         Engine::Format("needs 1 to {} layers, found {}", kMostLayers, layers->Size()));
        // A rejected layer is left out, so positions in recipe.layers can differ from the file's;
        // messages use the file's index.
        for (std::size_t i = 0; i < layers->Size(); ++i)
            if (auto layer = ReadLayer((*layers)[i], JsonReader::Index("layers", i), reader))
                recipe.layers.push_back(*layer);
    }
    return recipe;
}

void SoundParser::ReadEvents(const Json& document, JsonReader& reader, GameData::SoundsContent& sounds) {
    if (!reader.ExpectObject(document, "", {"events", "fightHits"}))
        return;
    if (const Json* events = reader.Find(document, "", "events", Presence::Required)) {
        if (events->IsObject()) {
            for (const auto& [key, value] : events->Members()) {
                const std::string place = JsonReader::Key("events", key);
                const auto event = Engine::SoundEventNamed(key);
                if (!event) {
                    reader.Error(place, Engine::Format("\"{}\" is no game event (the events are {})", key,
                                                       Engine::Join(Engine::kSoundEventNames, ", ")));
                    continue;
                }
                const auto name = reader.AsString(value, place);
                if (!name)
                    continue;
                // The search does not stop at a match, so if several recipes share the name, the
                // last one's index is kept.
                std::optional<std::size_t> found;
                for (std::size_t i = 0; i < sounds.recipes.size(); ++i)
                    if (sounds.recipes[i].name == *name)
                        found = i;
                if (!found)
                    reader.Error(place, "\"" + *name + "\" names no sound of the pack");
                // Also runs for an unknown name, which leaves the event's entry empty.
                sounds.events[static_cast<std::size_t>(*event)] = found;
            }
        } else {
            reader.Error("events", "expected an object, found " + JsonReader::Describe(*events));
        }
    }
    if (const Json* hits = reader.ReadArray(document, "", "fightHits", Presence::Optional)) {
        for (std::size_t i = 0; i < hits->Size(); ++i) {
            const std::string place = JsonReader::Index("fightHits", i);
            const auto seconds = reader.AsFloat((*hits)[i], place);
            if (!seconds)
                continue;
            // Equal times pass. Rejected hits are not stored, so [0.5, 0.2, 0.4] reports both 0.2
            // and 0.4, each compared with 0.5.
            if (*seconds < 0.0f || *seconds > kLongestSeconds)
                reader.Error(place, Engine::Format("a hit lands 0 to {} s after the fight starts, found {}",
                                                   kLongestSeconds, *seconds));
            else if (!sounds.fightHits.empty() && *seconds < sounds.fightHits.back())
                reader.Error(place, "the hits must be in the order they land");
            else
                sounds.fightHits.push_back(*seconds);
        }
    }
}

} // namespace Content
