#pragma once

#include "engine/json/JsonHandler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Reads one JSON text (RFC 8259; a leading UTF-8 byte-order mark is skipped, a NUL byte outside a
// string ends the text) and tells a JsonHandler what it finds, without building anything itself and
// without recursion, so any nesting costs only a bit of memory a level.
//
// A fault is described as the game's messages have always shown it: "syntax error while parsing
// value - invalid literal; last read: 'tru'; expected ...", at a line (from 1) and a column (the
// characters read on that line, 0 when the parser stopped on a line break), and the count of bytes
// read up to it.
class JsonParser {
public:
    enum class Failure {
        None,
        Syntax,
        // A number beyond the range of a double ("1e999"); `token` holds its text.
        NumberOverflow,
        // The handler asked to stop.
        Stopped,
    };

    struct Result {
        Failure failure = Failure::None;
        std::string message;
        std::string token;
        std::size_t line = 0;
        std::size_t column = 0;
        std::size_t bytesRead = 0;

        bool Ok() const { return failure == Failure::None; }
    };

    static Result Parse(std::string_view text, JsonHandler& handler);
    // Whether text is one valid JSON document.
    static bool Accept(std::string_view text);

private:
    enum class Token {
        Uninitialized,
        True,
        False,
        Null,
        String,
        Unsigned,
        Integer,
        Float,
        BeginArray,
        BeginObject,
        EndArray,
        EndObject,
        NameSeparator,
        ValueSeparator,
        ParseError,
        EndOfInput,
        LiteralOrValue,
    };

    JsonParser(std::string_view text, JsonHandler& handler);

    Result Run();
    static bool IsScalar(Token token);
    bool Deliver();
    bool ReadKey(Result& result);
    // A result at the place the parser has read to.
    Result Here(Failure failure) const;
    Result Fail(Token expected, std::string_view context) const;
    std::string Describe(Token expected, std::string_view context) const;
    static const char* TokenName(Token token);

    // The scanner.
    Token Next();
    Token Scan();
    Token ScanLiteral(std::string_view literal, Token token);
    Token ScanString();
    Token ScanNumber();
    bool AddUtf8Tail(int first, int last, int tails);
    void AddCodepoint(int codepoint);
    int ReadHex4();
    int Get();
    void Unget();
    void Reset();
    std::string TokenText() const;

    std::string_view text_;
    JsonHandler& handler_;
    Token last_ = Token::Uninitialized;
    std::size_t at_ = 0;
    int current_ = -1;
    bool ungot_ = false;
    std::size_t bytesRead_ = 0;
    std::size_t lineBytes_ = 0;
    std::size_t lines_ = 0;
    std::string tokenText_;
    std::string buffer_;
    std::string error_;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    double float_ = 0.0;
};

} // namespace Engine
