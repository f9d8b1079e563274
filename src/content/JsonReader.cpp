/*
 * Turns JSON text into a document tree and then into typed values, recording a fault for each
 * problem on the way. Parse sends the parser's events through CheckedDocumentBuilder, which shares
 * them between a tree builder and DuplicateKeyFinder. The caller then walks the finished tree with
 * Find and the As and Read methods, passing along the path of the object it is in, because the
 * tree values are not asked for their own place. Faults gather in one list in the order they are
 * found, so repeated keys come before faults of type or range, and TakeFaults moves the list out
 * at the end.
 */
#include "content/JsonReader.h"

#include "engine/core/BoundedFileReader.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonTreeBuilder.h"
#include "engine/json/JsonWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

namespace Content {

namespace {

// A plain key can stand in a path without quotes: ASCII letters, digits and underscores, not
// starting with a digit. So unitsHP is plain, while 2nd and a-b are not. An empty key is refused,
// as it would leave nothing to see in the path.
bool IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

// The shortest text that reads back as the same double, as the file would write it.
std::string FormatNumber(double value) {
    std::string text;
    Engine::JsonWriter::WriteDouble(value, text);
    return text;
}

// Joins the keys with commas and adds no quote marks of its own: the keys id and position give
// "id, position".
std::string QuoteList(std::initializer_list<std::string_view> keys) {
    std::string text;
    for (std::string_view key : keys) {
        text += (text.empty() ? "" : ", ") + std::string(key);
    }
    return text;
}

// Follows the parser's events to know the path of each key, so that a repeated key can be named.
class DuplicateKeyFinder {
public:
    explicit DuplicateKeyFinder(JsonReader& reader)
        : _reader(reader) {}

    // The new container is itself an element of the array around it, so it is counted there before
    // its own frame goes on top. ParentPath relies on this order for its index.
    void OnStart(bool isArray) {
        CountElement();
        _frames.push_back(Frame{isArray, 0, {}, {}});
    }
    void OnEnd() {
        if (!_frames.empty()) {
            _frames.pop_back();
        }
    }
    // Remembers the key even when it is a repeat, because containers opened next are its value and
    // ParentPath names them by it.
    void OnKey(const std::string& key) {
        if (_frames.empty()) {
            return;
        }
        Frame& frame = _frames.back();
        frame.key = key;
        // insert reports false in second when the set already holds the key. A key given three
        // times is therefore reported twice, at its second and third appearance.
        if (!frame.keys.insert(frame.key).second) {
            _reader.Error(JsonReader::Key(ParentPath(), frame.key),
                          "duplicate key \"" + frame.key +
                              "\": the later value would silently replace the earlier one");
        }
    }
    void OnValue() { CountElement(); }

private:
    // One open array or object. An array uses count, the number of elements begun so far, so the
    // current index is count - 1. An object uses key, the last key read, and keys, those seen in
    // it so far.
    struct Frame {
        bool isArray;
        std::size_t count;
        std::string key;
        std::set<std::string> keys;
    };

    // Only arrays count their elements; inside an object the last key already says where the
    // parser is.
    void CountElement() {
        if (!_frames.empty() && _frames.back().isArray) {
            ++_frames.back().count;
        }
    }

    // The path of the object that holds the key being read (the innermost frame).
    std::string ParentPath() const {
        std::string path;
        // Writing the bound as i + 1 keeps an empty stack from wrapping below zero and leaves out
        // the innermost frame. For a key in the fourth entry of locationSpots the frames are the
        // root with key locationSpots, an array with count 4 and the entry itself, which gives
        // "locationSpots" and then "locationSpots[3]".
        for (std::size_t i = 0; i + 1 < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            // count is at least 1 here: an array frame with another frame above it has counted
            // that one in OnStart.
            path =
                frame.isArray ? JsonReader::Index(path, frame.count - 1) : JsonReader::Key(path, frame.key);
        }
        return path;
    }

    JsonReader& _reader;
    std::vector<Frame> _frames;
};

// Builds the document from the parser's events while it watches for repeated keys and for values
// nested too deep.
class CheckedDocumentBuilder final : public Engine::JsonHandler {
public:
    // The nesting limit is handed to the tree builder, which is later asked through TooDeep
    // whether it was exceeded.
    CheckedDocumentBuilder(JsonReader::Json& document, DuplicateKeyFinder& finder)
        : _builder(document, static_cast<std::size_t>(JsonReader::MaxNestingDepth))
        , _finder(finder) {}

    bool TooDeep() const { return _builder.TooDeep(); }

    // Value returns true, so && serves only to run the finder first; the builder's answer is what
    // goes back to the parser.
    bool Null() override { return Value() && _builder.Null(); }
    bool Boolean(bool value) override { return Value() && _builder.Boolean(value); }
    bool Integer(std::int64_t value) override { return Value() && _builder.Integer(value); }
    bool Unsigned(std::uint64_t value) override { return Value() && _builder.Unsigned(value); }
    bool Float(double value) override { return Value() && _builder.Float(value); }
    bool String(std::string& value) override { return Value() && _builder.String(value); }
    // Here the builder goes first: if it refuses the container, && skips Start and the finder
    // opens no frame for it.
    bool StartObject() override { return _builder.StartObject() && Start(false); }
    bool StartArray() override { return _builder.StartArray() && Start(true); }
    // The finder reads the name before the builder gets it, since the builder receives it by
    // non-const reference and may change it.
    bool Key(std::string& name) override {
        _finder.OnKey(name);
        return _builder.Key(name);
    }
    bool EndObject() override { return End() && _builder.EndObject(); }
    bool EndArray() override { return End() && _builder.EndArray(); }

private:
    bool Value() {
        _finder.OnValue();
        return true;
    }
    bool Start(bool isArray) {
        _finder.OnStart(isArray);
        return true;
    }
    bool End() {
        _finder.OnEnd();
        return true;
    }

    Engine::JsonTreeBuilder _builder;
    DuplicateKeyFinder& _finder;
};

// Uses the parser's line and column as they are, unless the column is 0, in which case both are
// counted again from the text.
Fault SyntaxFault(const std::string& file, std::string_view text, const Engine::JsonParser::Result& error) {
    int line = static_cast<int>(error.line);
    int column = static_cast<int>(error.column);
    if (column == 0) {
        // The parser stopped on a line break: count lines up to the last character read, so a line
        // break points at the end of its line.
        const std::size_t end =
            std::min<std::size_t>(error.bytesRead > 0 ? error.bytesRead - 1 : 0, text.size());
        line = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        column += 1;
    }
    return Fault{file, {}, error.message, line, column, Fault::Severity::Error};
}

// A number too large even for a double ("number overflow parsing '1e999'"), placed at the first
// appearance of its text.
Fault OverflowFault(const std::string& file, std::string_view text, const std::string& what) {
    // The number's text is taken from between the first and last single quote of the message: in
    // "number overflow parsing '1e999'" they are at 24 and 30, which leaves the 5 characters
    // 1e999.
    const std::size_t open = what.find('\'');
    const std::size_t close = what.rfind('\'');
    int line = 1;
    int column = 1;
    if (open != std::string::npos && close > open) {
        const std::size_t at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
        if (at != std::string_view::npos) {
            for (std::size_t i = 0; i < at; ++i) {
                // A line break puts the next character at column 1 of the following line, so after
                // the loop both values describe the character at the found position.
                column = text[i] == '\n' ? 1 : column + 1;
                line += text[i] == '\n' ? 1 : 0;
            }
        }
    }
    return Fault{file, {}, what + ": not a finite number", line, column, Fault::Severity::Error};
}

} // namespace

JsonReader::JsonReader(std::string file)
    : _file(std::move(file)) {}

// Notes are left out, so a file with nothing but notes has an error count of 0.
std::size_t JsonReader::ErrorCount() const {
    std::size_t count = 0;
    for (const Fault& fault : _faults) {
        count += fault.IsError() ? 1 : 0;
    }
    return count;
}

// An empty place is stored as "(top level)". Faults of the file as a whole keep their place empty,
// which is why Parse and ParseFile build those directly instead of calling this.
void JsonReader::Error(std::string place, std::string message) {
    _faults.push_back(Fault{_file, ShowPlace(place), std::move(message), 0, 0, Fault::Severity::Error});
}

// Differs from Error only in severity, which keeps the fault out of ErrorCount.
void JsonReader::Note(std::string place, std::string message) {
    _faults.push_back(Fault{_file, ShowPlace(place), std::move(message), 0, 0, Fault::Severity::Note});
}

// The finder reports to this reader while the parser runs, so a repeated key is already in the
// list when a later syntax error ends the parse. On failure the partly built document is dropped.
std::optional<JsonReader::Json> JsonReader::Parse(std::string_view text) {
    DuplicateKeyFinder finder(*this);
    Json document;
    CheckedDocumentBuilder builder(document, finder);
    const Engine::JsonParser::Result result = Engine::JsonParser::Parse(text, builder);
    if (result.Ok())
        // A repeated key has been reported; the document is still read so that its other faults show.
        return document;
    // Asked before the parser's own kind of failure, because the depth limit belongs to the
    // builder; otherwise nesting that is too deep would be described as an overflow or a syntax
    // error.
    if (builder.TooDeep()) {
        _faults.push_back(Fault{_file,
                                {},
                                "values are nested more than " + std::to_string(MaxNestingDepth) + " deep",
                                0,
                                0,
                                Fault::Severity::Error});
    } else if (result.failure == Engine::JsonParser::Failure::NumberOverflow) {
        _faults.push_back(OverflowFault(_file, text, result.message));
    } else {
        _faults.push_back(SyntaxFault(_file, text, result));
    }
    return std::nullopt;
}

std::optional<JsonReader::Json> JsonReader::ParseFile(const std::filesystem::path& path) {
    // The size limit is applied while reading, before any parsing. The fault text of the file
    // reader becomes the message, with no place or line, since no text was obtained to point into.
    Engine::BoundedFileReader::Result file = Engine::BoundedFileReader::Read(path, MaxFileBytes);
    if (!file.text) {
        _faults.push_back(Fault{_file, {}, file.fault, 0, 0, Fault::Severity::Error});
        return std::nullopt;
    }
    return Parse(*file.text);
}

// Extends a path by one key: spawnSpot and id give spawnSpot.id, and an empty path gives just id,
// with no leading dot. A key that is not plain is quoted in brackets, so a dot or bracket inside
// it cannot be taken for part of the path.
std::string JsonReader::Key(std::string_view path, std::string_view key) {
    std::string result(path);
    if (IsPlainKey(key)) {
        if (!result.empty()) {
            result += '.';
        }
        result += key;
    } else {
        result += "[" + Engine::JsonWriter::Quoted(key) + "]";
    }
    return result;
}

// Indices are zero-based, and an empty path gives just "[2]" for an element of a top-level array.
std::string JsonReader::Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

std::string JsonReader::ShowPlace(std::string_view path) {
    return path.empty() ? "(top level)" : std::string(path);
}

std::string JsonReader::Describe(const Json& value) {
    switch (value.GetKind()) {
    case Json::Kind::Null:
        return "null";
    case Json::Kind::Boolean:
        return value.AsBool() ? "true" : "false";
    case Json::Kind::String: {
        std::string text = value.AsString();
        // Strings of up to 40 bytes are shown whole. Longer ones keep at most 37, so that with the
        // three dots they are again no longer than 40.
        if (text.size() > 40) {
            // Cut between characters, not inside one.
            std::size_t cut = 37;
            // In UTF-8 the bytes after the first of a character have 10 as their top bits. If a
            // three-byte character covers bytes 36 to 38, byte 37 is such a byte, so the cut moves
            // back to 36 and the whole character is left out.
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            text = text.substr(0, cut) + "...";
        }
        return "the string " + Engine::JsonWriter::Quoted(text);
    }
    case Json::Kind::Integer:
        return "the number " + std::to_string(value.AsInt64());
    // Read as unsigned, so that a number above the signed 64-bit maximum is shown as it was
    // written.
    case Json::Kind::Unsigned:
        return "the number " + std::to_string(value.AsUint64());
    case Json::Kind::Float:
        return "the number " + FormatNumber(value.AsDouble());
    case Json::Kind::Array:
        return "an array of " + std::to_string(value.Size());
    case Json::Kind::Object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

// Unknown keys add errors but do not change the result: true means only that the value is an
// object and its fields can be read. Missing keys are not looked for here; Find reports those.
bool JsonReader::ExpectObject(const Json& value, std::string_view path,
                              std::initializer_list<std::string_view> knownKeys) {
    if (!value.IsObject()) {
        Error(std::string(path), "expected an object, found " + Describe(value));
        return false;
    }
    for (const Json::Member& item : value.Members()) {
        bool known = false;
        for (std::string_view key : knownKeys) {
            known = known || item.key == key;
        }
        if (!known) {
            Error(Key(path, item.key),
                  "unknown key \"" + item.key + "\"" +
                      (knownKeys.size() == 0 ? std::string(": this object takes no keys")
                                             : " (known keys: " + QuoteList(knownKeys) + ")"));
        }
    }
    return true;
}

// A value that is not an object counts as one without the key. The returned pointer leads into the
// tree, so the document must outlive it.
const JsonReader::Json* JsonReader::Find(const Json& object, std::string_view path, std::string_view key,
                                         Presence presence) {
    if (object.IsObject()) {
        if (const Json* found = object.Find(key)) {
            return found;
        }
    }
    if (presence == Presence::Required) {
        Error(Key(path, key), "required key \"" + std::string(key) + "\" is missing");
    }
    return nullptr;
}

std::optional<int> JsonReader::AsInt(const Json& value, std::string_view place) {
    // Both limits are held exactly by a double, so one pair serves the integer and the
    // floating-point checks, and 2147483647 itself still passes.
    constexpr auto low = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<int>::max());
    if (value.IsInteger() || value.IsUnsigned()) {
        // Signed and unsigned values are each compared in their own type, as a mixed comparison
        // would turn a negative number into a huge one. 2147483648 fails here by one.
        if (value.IsUnsigned() ? value.AsUint64() <= static_cast<std::uint64_t>(high)
                               : value.AsInt64() >= static_cast<std::int64_t>(low) &&
                                     value.AsInt64() <= static_cast<std::int64_t>(high)) {
            // After the range check an unsigned value also fits a signed 64-bit integer, so one
            // accessor serves both kinds.
            return static_cast<int>(value.AsInt64());
        }
        Error(std::string(place), Describe(value) + " is out of the range of a 32-bit integer");
        return std::nullopt;
    }
    // A number written with a fraction or exponent is accepted if its value is whole: 3.0 gives 3,
    // 2.5 is refused and 3e9 is out of range.
    if (value.IsFloat()) {
        const double number = value.AsDouble();
        // Tested first, because infinity equals its own truncation and would pass as a whole
        // number.
        if (!std::isfinite(number)) {
            Error(std::string(place), "expected a finite integer, found " + Describe(value));
        } else if (std::trunc(number) != number) {
            Error(std::string(place), "expected an integer, found " + Describe(value));
        } else if (number < low || number > high) {
            Error(std::string(place), Describe(value) + " is out of the range of a 32-bit integer");
        } else {
            // Reached only for values within the limits; converting a double outside them to int
            // is undefined in C++.
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    Error(std::string(place), "expected an integer, found " + Describe(value));
    return std::nullopt;
}

std::optional<float> JsonReader::AsFloat(const Json& value, std::string_view place) {
    if (!value.IsNumber()) {
        Error(std::string(place), "expected a number, found " + Describe(value));
        return std::nullopt;
    }
    const double number = value.AsDouble();
    // The range is checked on the double before narrowing. 1e39 is finite as a double but above
    // the largest float, and only such a value gets the extra words about the range.
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Error(std::string(place),
              "expected a finite number, found " + Describe(value) +
                  (std::isfinite(number) ? ", which is beyond the range of a float" : ""));
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<bool> JsonReader::AsBool(const Json& value, std::string_view place) {
    if (!value.IsBoolean()) {
        Error(std::string(place), "expected true or false, found " + Describe(value));
        return std::nullopt;
    }
    return value.AsBool();
}

std::optional<std::string> JsonReader::AsString(const Json& value, std::string_view place) {
    if (!value.IsString()) {
        Error(std::string(place), "expected a string, found " + Describe(value));
        return std::nullopt;
    }
    return value.AsString();
}

std::optional<glm::vec3> JsonReader::AsVec3(const Json& value, std::string_view place) {
    if (!value.IsArray() || value.Size() != 3) {
        Error(std::string(place), "expected an array of 3 numbers [x, y, z], found " + Describe(value));
        return std::nullopt;
    }
    glm::vec3 result{0.0f};
    bool complete = true;
    // The loop goes on after a bad component, so ["a", 1, "b"] reports both [0] and [2]. The zeros
    // standing in for them are not returned.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<float> component = AsFloat(value[i], Index(place, i));
        if (component) {
            result[static_cast<glm::length_t>(i)] = *component;
        }
        complete = complete && component.has_value();
    }
    return complete ? std::optional<glm::vec3>(result) : std::nullopt;
}

// Checks only the array itself, not its elements. The result is the address of the argument, so it
// lasts no longer than the value passed in.
const JsonReader::Json* JsonReader::AsArray(const Json& value, std::string_view place) {
    if (!value.IsArray()) {
        Error(std::string(place), "expected an array, found " + Describe(value));
        return nullptr;
    }
    return &value;
}

// An empty array yields an empty vector, which callers can tell from the empty optional of an
// unreadable one.
std::optional<std::vector<int>> JsonReader::AsIntArray(const Json& value, std::string_view place) {
    if (AsArray(value, place) == nullptr) {
        return std::nullopt;
    }
    std::vector<int> result;
    result.reserve(value.Size());
    bool complete = true;
    for (std::size_t i = 0; i < value.Size(); ++i) {
        const std::optional<int> element = AsInt(value[i], Index(place, i));
        if (element) {
            result.push_back(*element);
        }
        // One bad element discards the whole list at the end, since leaving it out would shift the
        // elements after it.
        complete = complete && element.has_value();
    }
    return complete ? std::optional<std::vector<int>>(std::move(result)) : std::nullopt;
}

// An empty result means the key was absent or its value was refused. An absent Optional key adds
// no fault, while a value of the wrong type does, even for an Optional key. The other Read methods
// work the same way.
std::optional<int> JsonReader::ReadInt(const Json& object, std::string_view path, std::string_view key,
                                       Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsInt(*value, Key(path, key));
}

std::optional<float> JsonReader::ReadFloat(const Json& object, std::string_view path, std::string_view key,
                                           Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsFloat(*value, Key(path, key));
}

std::optional<bool> JsonReader::ReadBool(const Json& object, std::string_view path, std::string_view key,
                                         Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsBool(*value, Key(path, key));
}

std::optional<std::string> JsonReader::ReadString(const Json& object, std::string_view path,
                                                  std::string_view key, Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsString(*value, Key(path, key));
}

std::optional<glm::vec3> JsonReader::ReadVec3(const Json& object, std::string_view path, std::string_view key,
                                              Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsVec3(*value, Key(path, key));
}

const JsonReader::Json* JsonReader::ReadArray(const Json& object, std::string_view path, std::string_view key,
                                              Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? nullptr : AsArray(*value, Key(path, key));
}

std::optional<std::vector<int>> JsonReader::ReadIntArray(const Json& object, std::string_view path,
                                                         std::string_view key, Presence presence) {
    const Json* value = Find(object, path, key, presence);
    return value == nullptr ? std::nullopt : AsIntArray(*value, Key(path, key));
}

} // namespace Content
