#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Json;

// Writes JSON text compactly (no blanks). Strings are written as UTF-8 with only the quote, the
// backslash and control characters escaped ("\n", "\u001f"); numbers as the game has always written
// them: integers in full, doubles in the shortest digits that read back as the same double, with
// ".0" after a whole number and an exponent outside 1e-5 ... 1e15 ("1e+16", "1.5e-07"); a double
// that is not finite as null.
class JsonWriter {
public:
    enum class BadUtf8 {
        // Throws std::invalid_argument.
        Refuse,
        // Writes U+FFFD for each ill-formed sequence.
        Replace,
    };

    static void Write(const Json& value, std::string& out, BadUtf8 badUtf8 = BadUtf8::Refuse);
    // Each member and element on a line of its own, indented by `indent` blanks a level, with ": "
    // after a key.
    static void WriteIndented(const Json& value, std::string& out, int indent, int level = 0);
    static void WriteString(std::string_view text, std::string& out, BadUtf8 badUtf8 = BadUtf8::Refuse);
    static void WriteDouble(double value, std::string& out);

    // The text as a JSON string, quotes included.
    static std::string Quoted(std::string_view text);
};

} // namespace Engine
