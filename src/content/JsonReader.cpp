#include "content/JsonReader.h"

#include "engine/core/BoundedFileReader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

namespace Content {

namespace {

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
    return JsonReader::Json(value).dump();
}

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

    void OnStart(bool isArray) {
        CountElement();
        _frames.push_back(Frame{isArray, 0, {}, {}});
    }
    void OnEnd() {
        if (!_frames.empty()) {
            _frames.pop_back();
        }
    }
    void OnKey(const std::string& key) {
        if (_frames.empty()) {
            return;
        }
        Frame& frame = _frames.back();
        frame.key = key;
        if (!frame.keys.insert(frame.key).second) {
            _reader.Error(JsonReader::Key(ParentPath(), frame.key),
                          "duplicate key \"" + frame.key +
                              "\": the later value would silently replace the earlier one");
        }
    }
    void OnValue() { CountElement(); }

private:
    struct Frame {
        bool isArray;
        std::size_t count;
        std::string key;
        std::set<std::string> keys;
    };

    void CountElement() {
        if (!_frames.empty() && _frames.back().isArray) {
            ++_frames.back().count;
        }
    }

    // The path of the object that holds the key being read (the innermost frame).
    std::string ParentPath() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            path =
                frame.isArray ? JsonReader::Index(path, frame.count - 1) : JsonReader::Key(path, frame.key);
        }
        return path;
    }

    JsonReader& _reader;
    std::vector<Frame> _frames;
};

struct TooDeep {};

// Builds the document from the parser's events, as the plain parser does, while it watches for
// repeated keys and for values nested too deep. (The parser's own event filter looks through the whole
// enclosing array after every value it keeps, which makes a long array cost its length squared.)
class CheckedDocumentBuilder {
public:
    using Json = JsonReader::Json;

    CheckedDocumentBuilder(Json& document, DuplicateKeyFinder& finder)
        : _builder(document)
        , _finder(finder) {}

    bool null() { return Value() && _builder.null(); }
    bool boolean(bool value) { return Value() && _builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return Value() && _builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value() && _builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Value() && _builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return Value() && _builder.string(value); }
    bool binary(Json::binary_t& value) { return Value() && _builder.binary(value); }
    bool start_object(std::size_t size) { return Start(false) && _builder.start_object(size); }
    bool start_array(std::size_t size) { return Start(true) && _builder.start_array(size); }
    bool key(Json::string_t& name) {
        _finder.OnKey(name);
        return _builder.key(name);
    }
    bool end_object() { return End() && _builder.end_object(); }
    bool end_array() { return End() && _builder.end_array(); }
    // Throws the parser's own exception, of its own type (a syntax error or a number out of range).
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return _builder.parse_error(position, token, error);
    }

private:
    bool Value() {
        _finder.OnValue();
        return true;
    }
    bool Start(bool isArray) {
        if (_depth >= JsonReader::MaxNestingDepth)
            throw TooDeep{};
        _finder.OnStart(isArray);
        ++_depth;
        return true;
    }
    bool End() {
        --_depth;
        _finder.OnEnd();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> _builder;
    DuplicateKeyFinder& _finder;
    int _depth = 0; // containers open around the next event
};

// Takes "line L, column C: " out of the parser's message "... parse error at line L, column C: what",
// leaving only what is wrong in message.
bool ReadPosition(std::string& message, int& line, int& column) {
    static constexpr std::string_view Marker = "at line ";
    const std::size_t at = message.find(Marker);
    if (at == std::string::npos) {
        return false;
    }
    std::size_t i = at + Marker.size();
    const auto number = [&message, &i](int& target) {
        const std::size_t start = i;
        long value = 0;
        while (i < message.size() && message[i] >= '0' && message[i] <= '9' && value < 100000000) {
            value = value * 10 + (message[i] - '0');
            ++i;
        }
        target = static_cast<int>(value);
        return i > start;
    };
    static constexpr std::string_view Between = ", column ";
    if (!number(line) || message.compare(i, Between.size(), Between) != 0) {
        return false;
    }
    i += Between.size();
    if (!number(column) || message.compare(i, 2, ": ") != 0) {
        return false;
    }
    message = message.substr(i + 2);
    return true;
}

} // namespace

JsonReader::JsonReader(std::string file)
    : _file(std::move(file)) {}

std::size_t JsonReader::ErrorCount() const {
    std::size_t count = 0;
    for (const Fault& fault : _faults) {
        count += fault.IsError() ? 1 : 0;
    }
    return count;
}

void JsonReader::Error(std::string place, std::string message) {
    _faults.push_back(Fault{_file, ShowPlace(place), std::move(message), 0, 0, Fault::Severity::Error});
}

void JsonReader::Note(std::string place, std::string message) {
    _faults.push_back(Fault{_file, ShowPlace(place), std::move(message), 0, 0, Fault::Severity::Note});
}

std::optional<JsonReader::Json> JsonReader::Parse(std::string_view text) {
    DuplicateKeyFinder finder(*this);
    try {
        Json document;
        CheckedDocumentBuilder builder(document, finder);
        Json::sax_parse(text.begin(), text.end(), &builder);
        // A repeated key has been reported; the document is still read so that its other faults show.
        return document;
    } catch (const TooDeep&) {
        _faults.push_back(Fault{_file,
                                {},
                                "values are nested more than " + std::to_string(MaxNestingDepth) + " deep",
                                0,
                                0,
                                Fault::Severity::Error});
        return std::nullopt;
    } catch (const Json::parse_error& error) {
        // Keep only what is wrong; the parser's own prefix repeats the position.
        std::string what = error.what();
        int line = 0;
        int column = 0;
        const bool positioned = ReadPosition(what, line, column);
        if (line == 0 || column == 0) {
            // No position in the message, or the parser stopped on a line break (column 0): count
            // lines up to the last character read, so a line break points at the end of its line.
            const std::size_t end = std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
            line = 1;
            column = 0;
            for (std::size_t i = 0; i < end; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 0;
                } else {
                    ++column;
                }
            }
            column += 1;
            const std::size_t colon = what.find(": ");
            if (!positioned && colon != std::string::npos) {
                what = what.substr(colon + 2);
            }
        }
        if (what.rfind("syntax error", 0) != 0) {
            what = "syntax error: " + what;
        }
        _faults.push_back(Fault{_file, {}, what, line, column, Fault::Severity::Error});
        return std::nullopt;
    } catch (const Json::out_of_range& error) {
        // A number too large even for a double ("number overflow parsing '1e999'"). The parser gives
        // no position for it, so look for the offending token in the text.
        std::string what = error.what();
        const std::size_t bracket = what.find("] ");
        if (bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        int line = 1;
        int column = 1;
        if (open != std::string::npos && close > open) {
            const std::size_t at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) {
                for (std::size_t i = 0; i < at; ++i) {
                    column = text[i] == '\n' ? 1 : column + 1;
                    line += text[i] == '\n' ? 1 : 0;
                }
            }
        }
        _faults.push_back(
            Fault{_file, {}, what + ": not a finite number", line, column, Fault::Severity::Error});
        return std::nullopt;
    }
}

std::optional<JsonReader::Json> JsonReader::ParseFile(const std::filesystem::path& path) {
    Engine::BoundedFileReader::Result file = Engine::BoundedFileReader::Read(path, MaxFileBytes);
    if (!file.text) {
        _faults.push_back(Fault{_file, {}, file.fault, 0, 0, Fault::Severity::Error});
        return std::nullopt;
    }
    return Parse(*file.text);
}

std::string JsonReader::Key(std::string_view path, std::string_view key) {
    std::string result(path);
    if (IsPlainKey(key)) {
        if (!result.empty()) {
            result += '.';
        }
        result += key;
    } else {
        result += "[" + Json(std::string(key)).dump() + "]";
    }
    return result;
}

std::string JsonReader::Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

std::string JsonReader::ShowPlace(std::string_view path) {
    return path.empty() ? "(top level)" : std::string(path);
}

std::string JsonReader::Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
        std::string text = value.get<std::string>();
        if (text.size() > 40) {
            text = text.substr(0, 37) + "...";
        }
        return "the string " + Json(text).dump();
    }
    case Json::value_t::number_integer:
        return "the number " + std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return "the number " + std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return "the number " + FormatNumber(value.get<double>());
    case Json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case Json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

bool JsonReader::ExpectObject(const Json& value, std::string_view path,
                              std::initializer_list<std::string_view> knownKeys) {
    if (!value.is_object()) {
        Error(std::string(path), "expected an object, found " + Describe(value));
        return false;
    }
    for (const auto& item : value.items()) {
        bool known = false;
        for (std::string_view key : knownKeys) {
            known = known || item.key() == key;
        }
        if (!known) {
            Error(Key(path, item.key()),
                  "unknown key \"" + item.key() + "\"" +
                      (knownKeys.size() == 0 ? std::string(": this object takes no keys")
                                             : " (known keys: " + QuoteList(knownKeys) + ")"));
        }
    }
    return true;
}

const JsonReader::Json* JsonReader::Find(const Json& object, std::string_view path, std::string_view key,
                                         Presence presence) {
    if (object.is_object()) {
        const auto it = object.find(std::string(key));
        if (it != object.end()) {
            return &*it;
        }
    }
    if (presence == Presence::Required) {
        Error(Key(path, key), "required key \"" + std::string(key) + "\" is missing");
    }
    return nullptr;
}

std::optional<int> JsonReader::AsInt(const Json& value, std::string_view place) {
    constexpr auto low = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<int>::max());
    if (value.is_number_integer() || value.is_number_unsigned()) {
        if (value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                       : value.get<std::int64_t>() >= static_cast<std::int64_t>(low) &&
                                             value.get<std::int64_t>() <= static_cast<std::int64_t>(high)) {
            return static_cast<int>(value.get<std::int64_t>());
        }
        Error(std::string(place), Describe(value) + " is out of the range of a 32-bit integer");
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            Error(std::string(place), "expected a finite integer, found " + Describe(value));
        } else if (std::trunc(number) != number) {
            Error(std::string(place), "expected an integer, found " + Describe(value));
        } else if (number < low || number > high) {
            Error(std::string(place), Describe(value) + " is out of the range of a 32-bit integer");
        } else {
            return static_cast<int>(number);
        }
        return std::nullopt;
    }
    Error(std::string(place), "expected an integer, found " + Describe(value));
    return std::nullopt;
}

std::optional<float> JsonReader::AsFloat(const Json& value, std::string_view place) {
    if (!value.is_number()) {
        Error(std::string(place), "expected a number, found " + Describe(value));
        return std::nullopt;
    }
    const double number = value.get<double>();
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
    if (!value.is_boolean()) {
        Error(std::string(place), "expected true or false, found " + Describe(value));
        return std::nullopt;
    }
    return value.get<bool>();
}

std::optional<std::string> JsonReader::AsString(const Json& value, std::string_view place) {
    if (!value.is_string()) {
        Error(std::string(place), "expected a string, found " + Describe(value));
        return std::nullopt;
    }
    return value.get<std::string>();
}

std::optional<glm::vec3> JsonReader::AsVec3(const Json& value, std::string_view place) {
    if (!value.is_array() || value.size() != 3) {
        Error(std::string(place), "expected an array of 3 numbers [x, y, z], found " + Describe(value));
        return std::nullopt;
    }
    glm::vec3 result{0.0f};
    bool complete = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<float> component = AsFloat(value[i], Index(place, i));
        if (component) {
            result[static_cast<glm::length_t>(i)] = *component;
        }
        complete = complete && component.has_value();
    }
    return complete ? std::optional<glm::vec3>(result) : std::nullopt;
}

const JsonReader::Json* JsonReader::AsArray(const Json& value, std::string_view place) {
    if (!value.is_array()) {
        Error(std::string(place), "expected an array, found " + Describe(value));
        return nullptr;
    }
    return &value;
}

std::optional<std::vector<int>> JsonReader::AsIntArray(const Json& value, std::string_view place) {
    if (AsArray(value, place) == nullptr) {
        return std::nullopt;
    }
    std::vector<int> result;
    result.reserve(value.size());
    bool complete = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::optional<int> element = AsInt(value[i], Index(place, i));
        if (element) {
            result.push_back(*element);
        }
        complete = complete && element.has_value();
    }
    return complete ? std::optional<std::vector<int>>(std::move(result)) : std::nullopt;
}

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
