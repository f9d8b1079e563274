#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// One JSON value: null, true or false, a number (kept as read: a signed or an unsigned integer, or
// a double), a string, an array, or an object whose members keep the order they were added or read
// in. Every reader and writer of JSON in the game uses this one type.
class Json {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    struct Member;

    Json() = default;
    Json(std::nullptr_t);
    Json(bool value);
    Json(int value);
    Json(long value);
    Json(long long value);
    Json(unsigned value);
    Json(unsigned long value);
    Json(unsigned long long value);
    Json(double value);
    Json(float value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    // An object of the given members, in their order.
    Json(std::initializer_list<std::pair<std::string_view, Json>> members);

    static Json Array(std::initializer_list<Json> elements = {});
    static Json Object();
    // The document in text, or none when it is not valid JSON (or nests more than
    // JsonLimits::MaxNestingDepth deep). A key given twice keeps its place and takes the later value.
    static std::optional<Json> Parse(std::string_view text);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBoolean() const { return kind_ == Kind::Boolean; }
    // A whole number as written (without a fraction or an exponent), signed or not.
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsFloat() const { return kind_ == Kind::Float; }
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // The value converted as a C++ cast would (false, 0 or empty when it is of another kind).
    bool AsBool() const;
    std::int64_t AsInt64() const;
    std::uint64_t AsUint64() const;
    double AsDouble() const;
    const std::string& AsString() const;

    // The elements of an array, or the members of an object (none for other kinds).
    std::size_t Size() const;
    const std::vector<Json>& Elements() const { return elements_; }
    const std::vector<Member>& Members() const { return members_; }
    const Json& operator[](std::size_t index) const { return elements_[index]; }
    // Adds an element at the end (a null value becomes an array).
    Json& Push(Json element);

    // The member's value, or nullptr when this is no object or has no such key.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    // The member's value, added as null at the end when missing (a null value becomes an object).
    Json& operator[](std::string_view key);
    // The member's value, or null when this is no object or has no such key.
    const Json& operator[](std::string_view key) const;
    // The member's value; throws std::out_of_range when there is no such member.
    const Json& At(std::string_view key) const;

    // The text: compact without blanks, or with `indent` blanks a level (JsonWriter::WriteIndented);
    // members in their order. Throws std::invalid_argument when a string is not UTF-8.
    std::string Dump(int indent = -1) const;
    // Removes the member; whether there was one.
    bool Erase(std::string_view key);
    // The element at index, nulls added up to it when the array is shorter.
    Json& operator[](std::size_t index);

    bool operator==(const Json& other) const;

private:
    Kind kind_ = Kind::Null;
    union {
        bool boolean_;
        std::int64_t integer_;
        std::uint64_t unsigned_;
        double float_ = 0.0;
    };
    std::string string_;
    std::vector<Json> elements_;
    std::vector<Member> members_;
};

struct Json::Member {
    std::string key;
    Json value;

    bool operator==(const Member& other) const = default;
};

} // namespace Engine
