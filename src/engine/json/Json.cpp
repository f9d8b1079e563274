/*
 * Holds one JSON value as a kind and the storage that goes with it: a shared union for booleans
 * and numbers, a string, an element list or a member list. Reading as another kind gives a neutral
 * value, while Push and the writing operator[] turn a null into the container they need. Text
 * comes in through JsonParser and JsonTreeBuilder and goes out through JsonWriter.
 */
#include "engine/json/Json.h"

#include "engine/core/JsonLimits.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonTreeBuilder.h"
#include "engine/json/JsonWriter.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Engine {

namespace {

// AsString returns a reference, so its empty result must outlive the call.
const std::string NoText;

// A cast of a double to an integer type, held to the type's range (NaN gives 0).
template <typename T>
T Saturated(double value) {
    constexpr auto low = static_cast<double>(std::numeric_limits<T>::min());
    // For a 64-bit T the maximum rounds up to a double just outside the range (2^63 for int64_t),
    // so the test below is >=: casting 2^63 itself would be undefined.
    constexpr auto high = static_cast<double>(std::numeric_limits<T>::max());
    if (std::isnan(value))
        return 0;
    if (value <= low)
        return std::numeric_limits<T>::min();
    return value >= high ? std::numeric_limits<T>::max() : static_cast<T>(value);
}

} // namespace

Json::Json(std::nullptr_t) {}

Json::Json(bool value)
    : kind_(Kind::Boolean) {
    // The union starts with float_ active; this assignment makes boolean_ the active member, in
    // step with kind_.
    boolean_ = value;
}
Json::Json(int value)
    : Json(static_cast<long long>(value)) {}
Json::Json(long value)
    : Json(static_cast<long long>(value)) {}
Json::Json(long long value)
    : kind_(Kind::Integer) {
    integer_ = value;
}
Json::Json(unsigned value)
    : Json(static_cast<unsigned long long>(value)) {}
Json::Json(unsigned long value)
    : Json(static_cast<unsigned long long>(value)) {}
Json::Json(unsigned long long value)
    : kind_(Kind::Unsigned) {
    unsigned_ = value;
}
Json::Json(double value)
    : kind_(Kind::Float) {
    float_ = value;
}
Json::Json(float value)
    : Json(static_cast<double>(value)) {}
Json::Json(std::string value)
    : kind_(Kind::String)
    , string_(std::move(value)) {}
Json::Json(std::string_view value)
    : Json(std::string(value)) {}
// Without this overload a string literal would become a bool, since a pointer converts to bool
// before any class type is tried. The pointer must not be null.
Json::Json(const char* value)
    : Json(std::string(value)) {}

Json::Json(std::initializer_list<std::pair<std::string_view, Json>> members)
    : kind_(Kind::Object) {
    // Going through operator[] keeps keys unique: a, b, a with the values 1, 2, 3 gives a = 3,
    // then b = 2.
    for (const auto& [key, value] : members)
        (*this)[key] = value;
}

Json Json::Array(std::initializer_list<Json> elements) {
    Json json;
    json.kind_ = Kind::Array;
    json.elements_ = elements;
    return json;
}

Json Json::Object() {
    Json json;
    json.kind_ = Kind::Object;
    return json;
}

std::optional<Json> Json::Parse(std::string_view text) {
    Json document;
    JsonTreeBuilder builder(document, JsonLimits::MaxNestingDepth);
    // A document built halfway before a failure is dropped here, so callers never see part of one.
    if (!JsonParser::Parse(text, builder).Ok())
        return std::nullopt;
    return document;
}

bool Json::AsBool() const {
    return kind_ == Kind::Boolean && boolean_;
}

std::int64_t Json::AsInt64() const {
    switch (kind_) {
    case Kind::Integer:
        return integer_;
    case Kind::Unsigned:
        // Values above the signed maximum wrap: 2^64 - 1 becomes -1. Only doubles are held to the
        // range.
        return static_cast<std::int64_t>(unsigned_);
    case Kind::Float:
        return Saturated<std::int64_t>(float_);
    default:
        return 0;
    }
}

std::uint64_t Json::AsUint64() const {
    switch (kind_) {
    case Kind::Integer:
        // A negative integer wraps, so -1 gives 2^64 - 1, whereas the double -1.0 gives 0.
        return static_cast<std::uint64_t>(integer_);
    case Kind::Unsigned:
        return unsigned_;
    case Kind::Float:
        return Saturated<std::uint64_t>(float_);
    default:
        return 0;
    }
}

double Json::AsDouble() const {
    switch (kind_) {
    case Kind::Integer:
        return static_cast<double>(integer_);
    case Kind::Unsigned:
        return static_cast<double>(unsigned_);
    case Kind::Float:
        return float_;
    default:
        return 0.0;
    }
}

const std::string& Json::AsString() const {
    return kind_ == Kind::String ? string_ : NoText;
}

std::size_t Json::Size() const {
    return kind_ == Kind::Array ? elements_.size() : kind_ == Kind::Object ? members_.size() : 0;
}

// Call it on a null or an array; other kinds keep their kind, and Size would not count the
// element. The returned reference lasts until elements_ next grows.
Json& Json::Push(Json element) {
    if (kind_ == Kind::Null)
        kind_ = Kind::Array;
    elements_.push_back(std::move(element));
    return elements_.back();
}

const Json* Json::Find(std::string_view key) const {
    if (kind_ == Kind::Object)
        for (const Member& member : members_)
            if (member.key == key)
                return &member.value;
    return nullptr;
}

Json* Json::Find(std::string_view key) {
    // Casting const away is allowed because this overload runs on a non-const object.
    return const_cast<Json*>(static_cast<const Json&>(*this).Find(key));
}

Json& Json::operator[](std::string_view key) {
    if (kind_ == Kind::Null)
        kind_ = Kind::Object;
    if (Json* found = Find(key))
        return *found;
    // Adding a member may move the others, so references from earlier lookups end here.
    members_.push_back(Member{std::string(key), Json()});
    return members_.back().value;
}

const Json& Json::operator[](std::string_view key) const {
    // One shared null serves all misses, so the reference stays valid after the call.
    static const Json missing = Json();
    const Json* found = Find(key);
    return found != nullptr ? *found : missing;
}

const Json& Json::At(std::string_view key) const {
    const Json* found = Find(key);
    if (found == nullptr)
        throw std::out_of_range("the key \"" + std::string(key) + "\" is missing");
    return *found;
}

std::string Json::Dump(int indent) const {
    std::string text;
    if (indent < 0)
        JsonWriter::Write(*this, text);
    else
        JsonWriter::WriteIndented(*this, text, indent);
    return text;
}

bool Json::Erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (it->key == key) {
            members_.erase(it);
            return true;
        }
    return false;
}

Json& Json::operator[](std::size_t index) {
    if (kind_ == Kind::Null)
        kind_ = Kind::Array;
    // Writing index 2 of an empty array gives two nulls and then the new element.
    if (index >= elements_.size())
        elements_.resize(index + 1);
    return elements_[index];
}

bool Json::operator==(const Json& other) const {
    if (IsNumber() && other.IsNumber()) {
        if (IsFloat() || other.IsFloat())
            return AsDouble() == other.AsDouble();
        // AsUint64 maps -1 and 2^64 - 1 to the same bits, so a negative and a non-negative integer
        // are told apart first.
        if ((kind_ == Kind::Integer && integer_ < 0) != (other.kind_ == Kind::Integer && other.integer_ < 0))
            return false;
        return AsUint64() == other.AsUint64();
    }
    if (kind_ != other.kind_)
        return false;
    switch (kind_) {
    case Kind::Boolean:
        return boolean_ == other.boolean_;
    case Kind::String:
        return string_ == other.string_;
    case Kind::Array:
        return elements_ == other.elements_;
    case Kind::Object:
        // Members are compared in order: the same keys and values in another order are not equal.
        return members_ == other.members_;
    // Only two nulls get here, as numbers were settled above.
    default:
        return true;
    }
}

} // namespace Engine
