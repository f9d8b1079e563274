/*
 * Expands a pattern in one pass from left to right: plain text is copied, doubled braces become
 * single ones, and a field is split at its ':' into an argument number and a form, then written
 * according to its argument's kind. Real numbers without a precision first go through a search for
 * their shortest digits, then through a layout step that picks fixed or exponent notation. Faults
 * are thrown, so a partly built text is never returned.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

namespace {

// What follows a field's ':' — "0W" or ".Pf", or nothing.
struct FieldSpec {
    // 0 means no padding.
    int width = 0;
    std::optional<int> precision;
};

// For a fault in a field, the position is that of its '{', counted from 0.
[[noreturn]] void Fail(std::string_view pattern, std::size_t at, std::string_view what) {
    throw std::invalid_argument("format \"" + std::string(pattern) + "\": " + std::string(what) + " at " +
                                std::to_string(at));
}

// Reads a run of digits at text[at...]; nullopt when there is none.
std::optional<int> ReadCount(std::string_view text, std::size_t& at) {
    // A number too large for an int also gives nullopt, and `at` then stays where it was.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

// "02" gives width 2, ".1f" gives precision 1, and an empty form leaves both unset.
FieldSpec ReadSpec(std::string_view pattern, std::string_view spec, std::size_t where) {
    FieldSpec read;
    std::size_t at = 0;
    if (at < spec.size() && spec[at] == '0') {
        ++at;
        const auto width = ReadCount(spec, at);
        if (!width)
            Fail(pattern, where, "a '0' is not followed by a width");
        read.width = *width;
    } else if (at < spec.size() && spec[at] == '.') {
        ++at;
        read.precision = ReadCount(spec, at);
        if (!read.precision || at >= spec.size() || spec[at] != 'f')
            Fail(pattern, where, "a precision is written \".Nf\"");
        ++at;
    }
    // Catches what either branch left over, such as the 'x' of "02x", and forms that begin with
    // neither '0' nor '.'.
    if (at != spec.size())
        Fail(pattern, where, "only \"0W\" and \".Pf\" are understood after ':'");
    return read;
}

// Dropping trailing zeros keeps the value, because the exponent belongs to the first digit: "100"
// becomes "1". That first digit always stays.
std::string Trimmed(std::string digits) {
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

template <class Integer>
void AppendInteger(std::string& out, Integer value, int width) {
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // The sign goes before the zeros and uses up one character of the width: -5 at width 3 gives
    // "-05".
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
        --width;
    }
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), '0');
    out += text;
}

void AppendFixed(std::string& out, double value, int precision) {
    // The largest double has 309 digits before its point; with a sign, the point and the closing
    // null, up to 40 decimals still fit.
    char text[352];
    const int length = std::snprintf(text, sizeof text, "%.*f", precision, value);
    // snprintf returns the length it needed, so a length equal to the buffer's size already means
    // the text was cut.
    if (length < 0 || length >= static_cast<int>(sizeof text))
        throw std::invalid_argument("format: a number with " + std::to_string(precision) +
                                    " decimals does not fit its field");
    out.append(text, static_cast<std::size_t>(length));
}

// Whether "D.DDDeE" (digits D..., power of ten E of the first) reads back as value.
template <class Real>
bool ReadsBack(const std::string& digits, int exponent, Real value) {
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    // The text must be read in the value's own type: "0.1" read as a double differs from the float
    // 0.1f, and the search would go on to needless digits.
    return std::is_same_v<Real, float> ? std::strtof(text.c_str(), nullptr) == value
                                       : std::strtod(text.c_str(), nullptr) == value;
}

// The fewest significant digits that read back as value (positive and finite), and the power of ten
// of the first. Of two such the nearer is taken: the correctly rounded one, else (next to a power of
// two, where the values below lie closer) the one a unit above it.
template <class Real>
std::pair<std::string, int> ShortestDigits(Real value) {
    // Precision counts the digits after the first. 17 significant digits (precision 16) identify
    // any double, so the stop at 17 only guarantees an end.
    for (int precision = 0;; ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        std::string digits;
        // Takes "1.25e-03" apart into the digits "125" and the exponent -3.
        const char* at = text;
        for (; *at != 'e'; ++at)
            if (*at != '.')
                digits += *at;
        int exponent = std::atoi(at + 1);
        if (ReadsBack(digits, exponent, value) || precision == 17)
            return {Trimmed(digits), exponent};
        // Adds one unit in the last place by hand: "129" becomes "130", its trailing 9 turning to
        // 0 and the digit before it going up.
        std::string above = digits;
        std::size_t last = above.size();
        while (last > 0 && above[last - 1] == '9')
            above[--last] = '0';
        // All digits were 9, so the carry makes a new first digit: "99" becomes "10" with the
        // exponent one higher, the length unchanged.
        if (last == 0) {
            above.insert(above.begin(), '1');
            above.pop_back();
            ++exponent;
        } else {
            ++above[last - 1];
        }
        if (ReadsBack(above, exponent, value))
            return {Trimmed(above), exponent};
    }
}

// The fixed notation for powers of ten from 1e-4 below 1e16, the exponent notation outside.
template <class Real>
void AppendShortest(std::string& out, Real value) {
    // signbit also sees the sign of -0.0, for which value < 0 would be false.
    if (std::signbit(value))
        out += '-';
    // These must leave before ShortestDigits, whose scan for an 'e' would run past the end of
    // "inf" or "nan".
    if (std::isnan(value) || std::isinf(value)) {
        out += std::isnan(value) ? "nan" : "inf";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    const auto [digits, exponent] = ShortestDigits(std::fabs(value));
    const int count = static_cast<int>(digits.size());
    // Digits "15" with exponent -5 give "1.5e-05"; a single digit gets no point, as in "1e+16".
    if (exponent < -4 || exponent >= 16) {
        out += digits.front();
        if (count > 1)
            out.append(".").append(digits, 1);
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += power;
    } else if (exponent >= count - 1) {
        // A whole number, filled up with zeros: "12" with exponent 3 gives "1200".
        out.append(digits).append(static_cast<std::size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        // The point falls inside the digits: "125" with exponent 1 gives "12.5".
        const auto whole = static_cast<std::size_t>(exponent + 1);
        out.append(digits, 0, whole).append(".").append(digits, whole);
    } else {
        // "15" with exponent -3 gets two zeros after the point: "0.0015".
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    }
}

void AppendArgument(std::string& out, const FormatArgument& argument, const FieldSpec& spec,
                    std::string_view pattern, std::size_t where) {
    using Kind = FormatArgument::Kind;
    const Kind kind = argument.GetKind();
    const bool real = kind == Kind::Float || kind == Kind::Double;
    // A width suits only integers and a precision only real numbers; a mismatch throws before the
    // argument is written.
    if ((spec.width > 0 && (kind == Kind::Text || real)) || (spec.precision && !real))
        Fail(pattern, where, "the field's form does not suit its argument");
    // The kind also tells which member of the argument's union may be read.
    switch (kind) {
    case Kind::Signed:
        AppendInteger(out, argument.Signed(), spec.width);
        break;
    case Kind::Unsigned:
        AppendInteger(out, argument.Unsigned(), spec.width);
        break;
    // Float stays apart from Double so that the shortest digits are sought at float precision.
    case Kind::Float:
        spec.precision ? AppendFixed(out, argument.Float(), *spec.precision)
                       : AppendShortest(out, argument.Float());
        break;
    case Kind::Double:
        spec.precision ? AppendFixed(out, argument.Double(), *spec.precision)
                       : AppendShortest(out, argument.Double());
        break;
    case Kind::Text:
        out += argument.Text();
        break;
    }
}

} // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string out;
    // Eight characters an argument is only a guess; the text grows if it needs more.
    out.reserve(pattern.size() + 8 * arguments.size());
    std::size_t nextArgument = 0;
    bool numbered = false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '}') {
            if (at + 1 >= pattern.size() || pattern[at + 1] != '}')
                Fail(pattern, at, "a '}' stands alone (write \"}}\" for one)");
            out += '}';
            ++at;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == '{') {
            out += '{';
            ++at;
            continue;
        }
        // A field ends at the first '}', so braces cannot nest inside it.
        const std::size_t close = pattern.find('}', at);
        if (close == std::string_view::npos)
            Fail(pattern, at, "a '{' is not closed");
        std::string_view field = pattern.substr(at + 1, close - at - 1);
        const std::size_t colon = field.find(':');
        const std::string_view spec = colon == std::string_view::npos ? "" : field.substr(colon + 1);
        field = field.substr(0, colon);
        std::size_t index = nextArgument;
        // A pattern numbers all of its fields or none: "{}{0}" fails here, "{0}{}" in the branch
        // below.
        if (!field.empty()) {
            if (nextArgument > 0)
                Fail(pattern, at, "a numbered field follows fields without a number");
            std::size_t read = 0;
            const auto number = ReadCount(field, read);
            if (!number || read != field.size())
                Fail(pattern, at, "a field names its argument by a number");
            index = static_cast<std::size_t>(*number);
            numbered = true;
        } else if (numbered) {
            Fail(pattern, at, "a field without a number follows numbered ones");
        } else {
            ++nextArgument;
        }
        // Only a missing argument is a fault; arguments that no field names are ignored.
        if (index >= arguments.size())
            Fail(pattern, at,
                 "the field names argument " + std::to_string(index) + " of " +
                     std::to_string(arguments.size()));
        AppendArgument(out, arguments[index], ReadSpec(pattern, spec, at), pattern, at);
        // The loop's own step then moves past the closing brace.
        at = close;
    }
    return out;
}

} // namespace Engine
