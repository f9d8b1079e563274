#pragma once

#include "content/Fault.h"
#include "engine/core/JsonLimits.h"
#include "engine/json/Json.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Content {

// Reads authored JSON of one file while keeping track of where it is, and collects a fault for every
// problem instead of stopping at the first. Paths look like "locationSpots[3].connectedSpotsIds[1]";
// the empty path is the top-level value.
//
// Readers of a field take the enclosing object, its path and the key. A missing required key, a
// value of the wrong type or a number that is not finite adds a fault and yields nothing; the caller
// keeps going and reads the rest, so that one pass reports every fault in the file.
class JsonReader {
public:
    // Keys keep the order of the file, so faults come out in the order an author reads them.
    using Json = Engine::Json;

    enum class Presence { Required, Optional };

    explicit JsonReader(std::string file);

    const std::string& File() const { return _file; }
    const std::vector<Fault>& Faults() const { return _faults; }
    std::vector<Fault> TakeFaults() { return std::move(_faults); }
    std::size_t ErrorCount() const;

    void Error(std::string place, std::string message);
    void Note(std::string place, std::string message);

    // Parses a whole document. Syntax errors are reported with line and column; a key that appears
    // twice in one object is reported too, since the later value would silently replace the earlier;
    // the document (holding the later value) is still returned so that its other faults can be found.
    // Callers therefore hand out a record only when ErrorCount() is 0 (LoadResult::From does so).
    std::optional<Json> Parse(std::string_view text);
    // The deepest nesting of arrays and objects a document may have; deeper ones are refused whole.
    static constexpr int MaxNestingDepth = Engine::JsonLimits::MaxNestingDepth;
    // The largest content file read.
    static constexpr std::size_t MaxFileBytes = Engine::JsonLimits::MaxTextBytes;

    // Reads and parses a file; a file that cannot be read, is not a regular file or is larger than
    // MaxFileBytes is reported as a fault of the file.
    std::optional<Json> ParseFile(const std::filesystem::path& path);

    static std::string Key(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, std::size_t index);
    // How a path is shown in messages: the top-level value is "(top level)".
    static std::string ShowPlace(std::string_view path);
    // "a string", "an array of 2", "the number 1.5", ... for messages.
    static std::string Describe(const Json& value);

    // Checks that value is an object and that each of its keys is one of knownKeys; reports each
    // unknown key. Returns false (after reporting) when value is not an object.
    bool ExpectObject(const Json& value, std::string_view path,
                      std::initializer_list<std::string_view> knownKeys);

    // The value of key in object, or nullptr; a missing required key is reported.
    const Json* Find(const Json& object, std::string_view path, std::string_view key, Presence presence);

    // Conversions of a value found at place.
    std::optional<int> AsInt(const Json& value, std::string_view place);
    std::optional<float> AsFloat(const Json& value, std::string_view place);
    std::optional<bool> AsBool(const Json& value, std::string_view place);
    std::optional<std::string> AsString(const Json& value, std::string_view place);
    std::optional<glm::vec3> AsVec3(const Json& value, std::string_view place);
    const Json* AsArray(const Json& value, std::string_view place);
    // Every element is checked and reported; yields nothing when any element is not an integer.
    std::optional<std::vector<int>> AsIntArray(const Json& value, std::string_view place);

    std::optional<int> ReadInt(const Json& object, std::string_view path, std::string_view key,
                               Presence presence = Presence::Required);
    std::optional<float> ReadFloat(const Json& object, std::string_view path, std::string_view key,
                                   Presence presence = Presence::Required);
    std::optional<bool> ReadBool(const Json& object, std::string_view path, std::string_view key,
                                 Presence presence = Presence::Required);
    std::optional<std::string> ReadString(const Json& object, std::string_view path, std::string_view key,
                                          Presence presence = Presence::Required);
    std::optional<glm::vec3> ReadVec3(const Json& object, std::string_view path, std::string_view key,
                                      Presence presence = Presence::Required);
    const Json* ReadArray(const Json& object, std::string_view path, std::string_view key,
                          Presence presence = Presence::Required);
    std::optional<std::vector<int>> ReadIntArray(const Json& object, std::string_view path,
                                                 std::string_view key,
                                                 Presence presence = Presence::Required);

    // A string that must be one of the given names, e.g. {{"Manually", A}, {"Customizable", B}}.
    template <typename E>
    std::optional<E> ReadEnum(const Json& object, std::string_view path, std::string_view key,
                              std::initializer_list<std::pair<std::string_view, E>> names,
                              Presence presence = Presence::Required) {
        const Json* value = Find(object, path, key, presence);
        if (value == nullptr) {
            return std::nullopt;
        }
        const std::string place = Key(path, key);
        std::string expected;
        for (const auto& [name, item] : names) {
            if (value->IsString() && value->AsString() == name) {
                return item;
            }
            expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        Error(place, "expected one of " + expected + ", found " + Describe(*value));
        return std::nullopt;
    }

private:
    std::string _file;
    std::vector<Fault> _faults;
};

} // namespace Content
