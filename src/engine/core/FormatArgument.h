#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// One argument of Format: an integer, a floating-point number or a text (viewed, not copied: it lives
// as long as the call). Booleans and characters are left out on purpose: they would pass as numbers.
class FormatArgument {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Float, Double, Text };

    template <std::signed_integral T>
    FormatArgument(T value)
        : _kind(Kind::Signed)
        , _signed(value) {}
    template <std::unsigned_integral T>
    FormatArgument(T value)
        : _kind(Kind::Unsigned)
        , _unsigned(value) {}
    FormatArgument(bool) = delete;
    FormatArgument(char) = delete;
    FormatArgument(float value)
        : _kind(Kind::Float)
        , _float(value) {}
    FormatArgument(double value)
        : _kind(Kind::Double)
        , _double(value) {}
    FormatArgument(std::string_view text)
        : _kind(Kind::Text)
        , _text(text) {}
    FormatArgument(const std::string& text)
        : FormatArgument(std::string_view(text)) {}
    FormatArgument(const char* text)
        : FormatArgument(std::string_view(text)) {}

    Kind GetKind() const { return _kind; }
    std::int64_t Signed() const { return _signed; }
    std::uint64_t Unsigned() const { return _unsigned; }
    float Float() const { return _float; }
    double Double() const { return _double; }
    std::string_view Text() const { return _text; }

private:
    Kind _kind;
    union {
        std::int64_t _signed;
        std::uint64_t _unsigned;
        float _float;
        double _double;
        std::string_view _text;
    };
};

} // namespace Engine
