// The parser and writer against the texts where the details matter: how numbers are kept and written
// (integers, doubles, -0, values past 64 bits or past a double), escapes and UTF-8, and where a
// fault is reported, in the words and places the game's messages have always used.
#include "engine/json/Json.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonTreeBuilder.h"
#include "engine/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Engine::Json;
using Engine::JsonParser;
using Engine::JsonWriter;

// One row of the parse table. An accepted row fills in written and leaves fault empty; a refused
// row does the reverse. Line and column count from 1 and stay 0 for accepted texts and for number
// overflow, where the test does not compare them.
struct ParseCase {
    // Ends at its first zero byte, as C strings do, so a row cannot hold a NUL inside its text.
    const char* text;
    const char* written; // the document written back; empty when the text is refused
    const char* fault;   // the message when refused
    int line;
    // Counts bytes, not characters, and points at the byte where reading stopped, or one past the
    // end when the text ran out. For '1.' that is 3. For a quote followed by ED A0 it is 3 as
    // well, because A0 cannot follow ED.
    int column;
};

// The number rows sit on the borders between kinds. '-0' is an integer and loses its sign, while
// '-0.0' is a double and keeps it. 18446744073709551615 is the largest unsigned 64-bit value and
// stays exact; one more turns into the double 1.8446744073709552e+19. Past the range of a double,
// as in '1e999', the text is refused.
TEST(Json, ReadsAndWritesBackOrSaysWhereTheTextIsWrong) {
    // Some string literals are split because a hex escape in C++ takes in all the hex digits that
    // follow: written in one piece, \x09 and the letter b would become the single escape \x09b.
    // Keep the split when adding rows with raw bytes.
    const ParseCase cases[] = {
        {"0", "0", "", 0, 0},
        {"-0", "0", "", 0, 0},
        {"-0.0", "-0.0", "", 0, 0},
        {"1.0", "1.0", "", 0, 0},
        {"1e2", "100.0", "", 0, 0},
        {"1E-7", "1e-07", "", 0, 0},
        {"0.1", "0.1", "", 0, 0},
        {"1e15", "1e+15", "", 0, 0},
        {"1e16", "1e+16", "", 0, 0},
        {"0.0001", "0.0001", "", 0, 0},
        {"0.00001", "1e-05", "", 0, 0},
        {"123.456e-300", "1.23456e-298", "", 0, 0},
        {"18446744073709551615", "18446744073709551615", "", 0, 0},
        {"18446744073709551616", "1.8446744073709552e+19", "", 0, 0},
        {"-9223372036854775808", "-9223372036854775808", "", 0, 0},
        {"-9223372036854775809", "-9.223372036854776e+18", "", 0, 0},
        {"1e999", "", "number overflow parsing '1e999'", 0, 0},
        {"-1e999", "", "number overflow parsing '-1e999'", 0, 0},
        {"\"\\ud83d\\ude00\"",
         "\"\xF0"
         "\x9F"
         "\x98"
         "\x80"
         "\"",
         "", 0, 0},
        {"\"\\ud800\"", "",
         "syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
         "U+DC00..U+DFFF; last read: '\"\\ud800\"'",
         1, 8},
        {"\"\\ud800\\u0041\"", "",
         "syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
         "U+DC00..U+DFFF; last read: '\"\\ud800\\u0041'",
         1, 13},
        {"\"\\udc00\"", "",
         "syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must follow "
         "U+D800..U+DBFF; last read: '\"\\udc00'",
         1, 7},
        {"\"\\u12x4\"", "",
         "syntax error while parsing value - invalid string: '\\u' must be followed by 4 hex digits; last "
         "read: '\"\\u12x'",
         1, 6},
        {"\"\xC3"
         "\"",
         "",
         "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xC3"
         "\"'",
         1, 3},
        {"\"\xED"
         "\xA0"
         "\x80"
         "\"",
         "",
         "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xED"
         "\xA0"
         "'",
         1, 3},
        {"\"\xF4"
         "\x90"
         "\x80"
         "\x80"
         "\"",
         "",
         "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xF4"
         "\x90"
         "'",
         1, 3},
        {"\"a\x09"
         "b\"",
         "",
         "syntax error while parsing value - invalid string: control character U+0009 (HT) must be escaped "
         "to \\u0009 or \\t; last read: '\"a<U+0009>'",
         1, 3},
        {"\"\\q\"", "",
         "syntax error while parsing value - invalid string: forbidden character after backslash; last read: "
         "'\"\\q'",
         1, 3},
        {"[1] x", "",
         "syntax error while parsing value - invalid literal; last read: '1] x'; expected end of input", 1,
         5},
        {"[1]\x0A"
         "]",
         "", "syntax error while parsing value - unexpected ']'; expected end of input", 2, 1},
        {"{\"a\":1}", "{\"a\":1}", "", 0, 0},
        {"\xEF"
         "\xBB"
         "\xBF"
         "[]",
         "[]", "", 0, 0},
        {"\xEF"
         "\xBB"
         "[]",
         "",
         "syntax error while parsing value - invalid BOM; must be 0xEF 0xBB 0xBF if given; last read: '\xEF"
         "\xBB"
         "['",
         1, 3},
        {"[1,\x0A"
         "2,]",
         "", "syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal", 2, 3},
        {"01", "", "syntax error while parsing value - unexpected number literal; expected end of input", 1,
         2},
        {"-", "",
         "syntax error while parsing value - invalid number; expected digit after '-'; last read: '-'", 1, 2},
        {"1.", "",
         "syntax error while parsing value - invalid number; expected digit after '.'; last read: '1.'", 1,
         3},
        {"1e+", "",
         "syntax error while parsing value - invalid number; expected digit after exponent sign; last read: "
         "'1e+'",
         1, 4},
        {"[tru]", "", "syntax error while parsing value - invalid literal; last read: '[tru]'", 1, 5},
        {"{\"a\" 1}", "",
         "syntax error while parsing object separator - unexpected number literal; expected ':'", 1, 6},
        {"{\"a\":1,}", "", "syntax error while parsing object key - unexpected '}'; expected string literal",
         1, 8},
        {"", "",
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal", 1, 1},
        {"\"abc", "",
         "syntax error while parsing value - invalid string: missing closing quote; last read: '\"abc'", 1,
         5},
    };
    for (const ParseCase& c : cases) {
        Json document;
        // The builder fills document while the parser reads, so each row gets a fresh pair and a
        // refused text leaves nothing behind for the next. The rows nest one level at most, far
        // below the limit of 512.
        Engine::JsonTreeBuilder builder(document, 512);
        const JsonParser::Result result = JsonParser::Parse(c.text, builder);
        // An empty written marks a refused row. This cannot clash with an accepted one, since even
        // the shortest JSON document writes at least one character.
        if (*c.written != '\0') {
            EXPECT_TRUE(result.Ok()) << c.text << ": " << result.message;
            EXPECT_EQ(document.Dump(), c.written) << c.text;
            continue;
        }
        EXPECT_FALSE(result.Ok()) << c.text;
        EXPECT_EQ(result.message, c.fault) << c.text;
        // The position is compared for syntax faults alone. A refused row with some other failure
        // must be a number overflow, or the else branch reports it.
        if (result.failure == JsonParser::Failure::Syntax) {
            EXPECT_EQ(result.line, static_cast<std::size_t>(c.line)) << c.text;
            EXPECT_EQ(result.column, static_cast<std::size_t>(c.column)) << c.text;
        } else {
            EXPECT_EQ(result.failure, JsonParser::Failure::NumberOverflow) << c.text;
        }
    }
}

TEST(Json, KeepsIntegersApartFromDoubles) {
    // Parse returns an optional that is dereferenced at once, so this text has to stay valid JSON.
    const Json big =
        *Json::Parse("[18446744073709551615, -9223372036854775808, 18446744073709551616, -0, 2.0]");
    // The value is above INT64_MAX, so an unsigned integer is the 64-bit kind that can hold it.
    EXPECT_TRUE(big[0].IsUnsigned());
    EXPECT_EQ(big[0].AsUint64(), 18446744073709551615ULL);
    EXPECT_EQ(big[1].GetKind(), Json::Kind::Integer);
    EXPECT_EQ(big[1].AsInt64(), INT64_MIN);
    // One past the unsigned range, so the value is kept as a double.
    EXPECT_TRUE(big[2].IsFloat());
    EXPECT_TRUE(big[3].IsInteger());
    EXPECT_TRUE(big[4].IsFloat());
    // Equality goes by value across kinds: the double 2.0 equals the integer 2, although the two
    // are stored apart.
    EXPECT_EQ(big[4], Json(2));
    // A double past an integer's range converts to the nearest end of it.
    EXPECT_EQ(Json(1e300).AsInt64(), INT64_MAX);
    // An unsigned integer has no negative values, so the nearest end of its range is 0.
    EXPECT_EQ(Json(-1e300).AsUint64(), 0u);
}

TEST(Json, TheLaterOfTwoEqualKeysTakesTheFirstPlace) {
    // The second "a" replaces the value but keeps the place of the first, so "a" with 3 still
    // comes before "b".
    EXPECT_EQ(Json::Parse(R"({"a":1,"b":2,"a":3})")->Dump(), R"({"a":3,"b":2})");
    // Members are written in the order they were given, not sorted: z, a, m. The parentheses
    // around Json{...} are needed because braces do not shield commas from the macro's argument
    // list.
    EXPECT_EQ((Json{{"z", 1}, {"a", true}, {"m", nullptr}}).Dump(), R"({"z":1,"a":true,"m":null})");
}

TEST(Json, NestingIsHeldToTheLimit) {
    // Makes arrays nested to the given depth around nothing, so a depth of 3 gives [[[]]].
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit itself is still accepted; one level more is refused.
    EXPECT_TRUE(Json::Parse(nested(512)).has_value());
    EXPECT_FALSE(Json::Parse(nested(513)).has_value());
    // The parser alone reads any depth without recursion.
    EXPECT_TRUE(JsonParser::Accept(nested(100000)));
}

TEST(JsonWriter, WritesNumbersAsTheGameAlwaysHas) {
    // Plain notation holds from 0.0001 up to below 1e15; outside that an exponent of at least two
    // digits is used, so 0.00001 gives 1e-05. Whole values keep '.0', which lets them read back as
    // doubles. The float 0.1f is widened first and so shows the digits of the nearest float, not
    // 0.1.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.0, "100.0"},
        {1e15, "1e+15"},
        {123456789012345.0, "123456789012345.0"},
        {1e16, "1e+16"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
    };
    for (const auto& [value, text] : cases) {
        // Starts empty for each row, so the text of one number cannot run into the next.
        std::string written;
        JsonWriter::WriteDouble(value, written);
        EXPECT_EQ(written, text);
    }
    // The division gives infinity, which JSON has no number for, so null is written in its place.
    EXPECT_EQ(Json(1.0 / 0.0).Dump(), "null");
    // An integer gets no '.0', which keeps it apart from a double when read back.
    EXPECT_EQ(Json(-7).Dump(), "-7");
}

TEST(JsonWriter, EscapesOnlyWhatJsonNeedsAndReplacesBrokenUtf8WhenAsked) {
    EXPECT_EQ(JsonWriter::Quoted("a\"b\\c/\n\t\x01\x1f\x7f\xC3\xA9"),
              "\"a\\\"b\\\\c/\\n\\t\\u0001\\u001f\x7f\xC3\xA9\"");
    // C3 opens a two-byte sequence that the text cuts off. Without a request to replace, broken
    // UTF-8 throws.
    EXPECT_THROW(JsonWriter::Quoted("cut \xC3"), std::invalid_argument);
    // EF BF BD is U+FFFD, the replacement character. A sequence that is merely cut short gives one
    // of them, as F0 9F 98 does. E0 80 gives two, because 80 cannot follow E0 and so each byte is
    // broken by itself. Sound text after the fault is kept, such as the z.
    const std::pair<const char*, const char*> broken[] = {
        {"a\xC3", "\"a\xEF\xBF\xBD\""},
        {"\xE0\x80z", "\"\xEF\xBF\xBD\xEF\xBF\xBDz\""},
        {"\xFF\xC3\xA9", "\"\xEF\xBF\xBD\xC3\xA9\""},
        {"\xF0\x9F\x98", "\"\xEF\xBF\xBD\""},
    };
    for (const auto& [text, written] : broken) {
        std::string out;
        JsonWriter::WriteString(text, out, JsonWriter::BadUtf8::Replace);
        EXPECT_EQ(out, written) << text;
    }
}

} // namespace
