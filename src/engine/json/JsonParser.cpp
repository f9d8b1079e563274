/*
 * Reads JSON text in one pass and reports each value, key and bracket to a JsonHandler as it is
 * met, building no tree itself. Run holds the grammar: it takes tokens from Next, checks them
 * against the container it is in and calls the handler. Scan makes the tokens from the bytes Get
 * returns, leaving a string or key in buffer_ and a number in unsigned_, integer_ or float_ until
 * a later token overwrites them. Get also keeps the position and the bytes read, from which Here
 * and Describe make the error report.
 */
#include "engine/json/JsonParser.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {

// Lies outside 0 to 255, so it can't be mistaken for a byte of the text.
constexpr int End = -1;

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// "invalid string: control character U+000A (LF) must be escaped to \u000A or \n"
std::string ControlCharacterFault(int c) {
    // Indexed by the character itself, so c must be within 0 to 31.
    static constexpr const char* Names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                              "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                              "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                              "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    char code[8];
    std::snprintf(code, sizeof code, "%04X", c);
    std::string fault = std::string("invalid string: control character U+") + code + " (" + Names[c] +
                        ") must be escaped to \\u" + code;
    const char* shortEscape = c == 0x08   ? "b"
                              : c == 0x09 ? "t"
                              : c == 0x0A ? "n"
                              : c == 0x0C ? "f"
                              : c == 0x0D ? "r"
                                          : nullptr;
    if (shortEscape != nullptr)
        fault += std::string(" or \\") + shortEscape;
    return fault;
}

// Inherits handlers that all answer true, so Accept fails only on what the parser itself refuses:
// bad syntax or a number too large for a double.
class Acceptor final : public JsonHandler {};

} // namespace

JsonParser::JsonParser(std::string_view text, JsonHandler& handler)
    : text_(text)
    , handler_(handler) {}

JsonParser::Result JsonParser::Parse(std::string_view text, JsonHandler& handler) {
    return JsonParser(text, handler).Run();
}

bool JsonParser::Accept(std::string_view text) {
    Acceptor acceptor;
    return Parse(text, acceptor).Ok();
}

// Walks the grammar in a loop instead of by recursion, with one entry in `open` for each container
// around the current value, so deep nesting doesn't use up the call stack. At the top of the loop,
// last_ is the first token of a value unless `closed` is set. For {"a":[1]} the handler gets
// StartObject, Key, StartArray, Unsigned, EndArray, EndObject.
JsonParser::Result JsonParser::Run() {
    Result result;
    std::vector<bool> open; // for each open container, whether it is an array
    bool closed = false;    // a container has just been closed: go on with the one around it
    for (Next();;) {
        if (!closed) {
            if (last_ == Token::BeginObject) {
                if (!handler_.StartObject())
                    return Here(Failure::Stopped);
                // An empty object is finished on the spot and never enters `open`; it then counts
                // as a complete value, like a scalar.
                if (Next() == Token::EndObject) {
                    if (!handler_.EndObject())
                        return Here(Failure::Stopped);
                } else {
                    if (!ReadKey(result))
                        return result;
                    open.push_back(false);
                    // Steps past the colon to the first token of the member's value, which the top
                    // of the loop expects in last_.
                    Next();
                    continue;
                }
            } else if (last_ == Token::BeginArray) {
                if (!handler_.StartArray())
                    return Here(Failure::Stopped);
                if (Next() == Token::EndArray) {
                    if (!handler_.EndArray())
                        return Here(Failure::Stopped);
                } else {
                    open.push_back(true);
                    // The token just read to rule out an empty array is already the first element,
                    // so no further Next here: it would skip that element.
                    continue;
                }
            } else if (last_ == Token::Float && !std::isfinite(float_)) {
                result = Here(Failure::NumberOverflow);
                result.token = TokenText();
                result.message = "number overflow parsing '" + result.token + "'";
                return result;
            } else if (last_ == Token::ParseError) {
                // Uninitialized makes Describe leave out the "expected" part, as the scanner's own
                // error_ already says what is wrong.
                return Fail(Token::Uninitialized, "value");
            } else if (IsScalar(last_)) {
                if (!Deliver())
                    return Here(Failure::Stopped);
            } else {
                // A comma before a closing bracket ends up here: in [1,] the token after the comma
                // is ']', which starts no value.
                return Fail(Token::LiteralOrValue, "value");
            }
        }
        closed = false;
        // The outermost value is complete once no container is open around it.
        if (open.empty())
            break;
        if (open.back()) {
            if (Next() == Token::ValueSeparator) {
                Next();
                continue;
            }
            if (last_ != Token::EndArray)
                return Fail(Token::EndArray, "array");
            if (!handler_.EndArray())
                return Here(Failure::Stopped);
            open.pop_back();
            // The container that just ended is itself a value of the one around it, so the next
            // turn skips reading a value and looks for a comma or a closing bracket.
            closed = true;
            continue;
        }
        if (Next() == Token::ValueSeparator) {
            Next();
            // A key must follow the comma, so {"a":1,} fails in ReadKey at the '}'.
            if (!ReadKey(result))
                return result;
            Next();
            continue;
        }
        if (last_ != Token::EndObject)
            return Fail(Token::EndObject, "object");
        if (!handler_.EndObject())
            return Here(Failure::Stopped);
        open.pop_back();
        closed = true;
    }
    // Only blanks may follow the outermost value; a second value, as in "1 2", is an error.
    if (Next() != Token::EndOfInput)
        return Fail(Token::EndOfInput, "value");
    return Result{};
}

bool JsonParser::IsScalar(Token token) {
    // Relies on the scalar tokens standing together in the enum, from True to Float. A token added
    // between them counts as a scalar and needs a case in Deliver.
    return token >= Token::True && token <= Token::Float;
}

// Hands the scalar just read to the handler; false when it asks to stop.
bool JsonParser::Deliver() {
    switch (last_) {
    case Token::True:
        return handler_.Boolean(true);
    case Token::False:
        return handler_.Boolean(false);
    case Token::Null:
        return handler_.Null();
    case Token::String:
        // The handler gets the buffer itself and may move the text out, since Reset clears it
        // before the next string or number.
        return handler_.String(buffer_);
    case Token::Unsigned:
        return handler_.Unsigned(unsigned_);
    case Token::Integer:
        return handler_.Integer(integer_);
    case Token::Float:
        return handler_.Float(float_);
    default:
        return false;
    }
}

// The key of a member (the token just read) and its colon.
bool JsonParser::ReadKey(Result& result) {
    if (last_ != Token::String) {
        result = Fail(Token::String, "object key");
        return false;
    }
    // The key must be handed over before Next reads on, because buffer_ holds only the latest
    // string or number.
    if (!handler_.Key(buffer_)) {
        result = Here(Failure::Stopped);
        return false;
    }
    if (Next() != Token::NameSeparator) {
        result = Fail(Token::NameSeparator, "object separator");
        return false;
    }
    return true;
}

JsonParser::Result JsonParser::Here(Failure failure) const {
    Result result;
    result.failure = failure;
    // lines_ counts the newlines read, so lines are numbered from 1. The column is the number of
    // bytes read in the line, not characters, and so points at the last byte read.
    result.line = lines_ + 1;
    result.column = lineBytes_;
    result.bytesRead = bytesRead_;
    return result;
}

JsonParser::Result JsonParser::Fail(Token expected, std::string_view context) const {
    Result result = Here(Failure::Syntax);
    result.message = Describe(expected, context);
    return result;
}

// Builds the message from last_, so it must run before another token is read. For [1 2] it gives
// "syntax error while parsing array - unexpected number literal; expected ']'".
std::string JsonParser::Describe(Token expected, std::string_view context) const {
    std::string message = "syntax error while parsing " + std::string(context) + " - ";
    if (last_ == Token::ParseError)
        message += error_ + "; last read: '" + TokenText() + "'";
    else
        message += std::string("unexpected ") + TokenName(last_);
    if (expected != Token::Uninitialized)
        message += std::string("; expected ") + TokenName(expected);
    return message;
}

const char* JsonParser::TokenName(Token token) {
    switch (token) {
    case Token::True:
        return "true literal";
    case Token::False:
        return "false literal";
    case Token::Null:
        return "null literal";
    case Token::String:
        return "string literal";
    // The three number tokens share one name, since the difference between them is the parser's
    // and not visible in JSON.
    case Token::Unsigned:
    case Token::Integer:
    case Token::Float:
        return "number literal";
    case Token::BeginArray:
        return "'['";
    case Token::BeginObject:
        return "'{'";
    case Token::EndArray:
        return "']'";
    case Token::EndObject:
        return "'}'";
    case Token::NameSeparator:
        return "':'";
    case Token::ValueSeparator:
        return "','";
    case Token::ParseError:
        return "<parse error>";
    case Token::EndOfInput:
        return "end of input";
    case Token::LiteralOrValue:
        return "'[', '{', or a literal";
    default:
        return "<uninitialized>";
    }
}

JsonParser::Token JsonParser::Next() {
    // Run, ReadKey and Describe all look at last_, so tokens must be read through here and not by
    // calling Scan directly.
    return last_ = Scan();
}

JsonParser::Token JsonParser::Scan() {
    // True only for the first token. A UTF-8 byte order mark is skipped there; one that begins but
    // doesn't go on as it should is an error. Any other first byte is put back for the scan below,
    // and so is the end of an empty text.
    if (bytesRead_ == 0) {
        if (Get() == 0xEF) {
            if (Get() != 0xBB || Get() != 0xBF) {
                error_ = "invalid BOM; must be 0xEF 0xBB 0xBF if given";
                return Token::ParseError;
            }
        } else {
            Unget();
        }
    }
    // Reads at least one byte, so current_ moves on from the last byte of the token before.
    do
        Get();
    while (current_ == ' ' || current_ == '\t' || current_ == '\n' || current_ == '\r');
    switch (current_) {
    case '[':
        return Token::BeginArray;
    case ']':
        return Token::EndArray;
    case '{':
        return Token::BeginObject;
    case '}':
        return Token::EndObject;
    case ':':
        return Token::NameSeparator;
    case ',':
        return Token::ValueSeparator;
    case 't':
        return ScanLiteral("true", Token::True);
    case 'f':
        return ScanLiteral("false", Token::False);
    case 'n':
        return ScanLiteral("null", Token::Null);
    case '"':
        return ScanString();
    case '\0':
    case End:
        return Token::EndOfInput;
    default:
        if (current_ == '-' || IsDigit(current_))
            return ScanNumber();
        error_ = "invalid literal";
        return Token::ParseError;
    }
}

JsonParser::Token JsonParser::ScanLiteral(std::string_view literal, Token token) {
    // Starts at 1 because Scan has already matched the first letter.
    for (std::size_t i = 1; i < literal.size(); ++i)
        if (Get() != static_cast<unsigned char>(literal[i])) {
            error_ = "invalid literal";
            return Token::ParseError;
        }
    return token;
}

JsonParser::Token JsonParser::ScanString() {
    Reset();
    for (;;) {
        const int c = Get();
        if (c == End) {
            error_ = "invalid string: missing closing quote";
            return Token::ParseError;
        }
        if (c == '"')
            return Token::String;
        if (c == '\\') {
            const int escaped = Get();
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                buffer_ += static_cast<char>(escaped);
                // Goes on with the loop over the string; only the 'u' case breaks out of the
                // switch, to read its digits below.
                continue;
            case 'b':
                buffer_ += '\b';
                continue;
            case 'f':
                buffer_ += '\f';
                continue;
            case 'n':
                buffer_ += '\n';
                continue;
            case 'r':
                buffer_ += '\r';
                continue;
            case 't':
                buffer_ += '\t';
                continue;
            case 'u':
                break;
            default:
                error_ = "invalid string: forbidden character after backslash";
                return Token::ParseError;
            }
            int codepoint = ReadHex4();
            if (codepoint == -1) {
                error_ = "invalid string: '\\u' must be followed by 4 hex digits";
                return Token::ParseError;
            }
            if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
                if (Get() != '\\' || Get() != 'u') {
                    error_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                    return Token::ParseError;
                }
                const int low = ReadHex4();
                if (low == -1) {
                    error_ = "invalid string: '\\u' must be followed by 4 hex digits";
                    return Token::ParseError;
                }
                if (low < 0xDC00 || low > 0xDFFF) {
                    error_ = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
                    return Token::ParseError;
                }
                codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (low - 0xDC00);
            } else if (codepoint >= 0xDC00 && codepoint <= 0xDFFF) {
                error_ = "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF";
                return Token::ParseError;
            }
            AddCodepoint(codepoint);
            continue;
        }
        // End was handled above, so c is a real byte here and fits the name table.
        if (c < 0x20) {
            error_ = ControlCharacterFault(c);
            return Token::ParseError;
        }
        bool wellFormed = true;
        // The lead byte decides how many bytes follow and what the first of them may be. The
        // narrower ranges after E0 and F0 refuse characters written longer than needed, the one
        // after ED refuses surrogates, and the one after F4 refuses values above U+10FFFF. Lead
        // bytes 80 to C1 and F5 to FF are never valid.
        if (c < 0x80)
            buffer_ += static_cast<char>(c);
        else if (c >= 0xC2 && c <= 0xDF)
            wellFormed = AddUtf8Tail(0x80, 0xBF, 1);
        else if (c == 0xE0)
            wellFormed = AddUtf8Tail(0xA0, 0xBF, 2);
        else if (c == 0xED)
            wellFormed = AddUtf8Tail(0x80, 0x9F, 2);
        else if (c >= 0xE1 && c <= 0xEF)
            wellFormed = AddUtf8Tail(0x80, 0xBF, 2);
        else if (c == 0xF0)
            wellFormed = AddUtf8Tail(0x90, 0xBF, 3);
        else if (c >= 0xF1 && c <= 0xF3)
            wellFormed = AddUtf8Tail(0x80, 0xBF, 3);
        else if (c == 0xF4)
            wellFormed = AddUtf8Tail(0x80, 0x8F, 3);
        else
            wellFormed = false;
        if (!wellFormed) {
            error_ = "invalid string: ill-formed UTF-8 byte";
            return Token::ParseError;
        }
    }
}

// Writes the character in one to four UTF-8 bytes, six bits in each byte after the first. U+20AC
// takes three: E2, 82, AC. The surrogates must have been joined or refused before, as they are not
// checked here.
void JsonParser::AddCodepoint(int codepoint) {
    const auto add = [this](int byte) { buffer_ += static_cast<char>(byte); };
    if (codepoint < 0x80) {
        add(codepoint);
    } else if (codepoint < 0x800) {
        add(0xC0 | (codepoint >> 6));
        add(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        add(0xE0 | (codepoint >> 12));
        add(0x80 | ((codepoint >> 6) & 0x3F));
        add(0x80 | (codepoint & 0x3F));
    } else {
        add(0xF0 | (codepoint >> 18));
        add(0x80 | ((codepoint >> 12) & 0x3F));
        add(0x80 | ((codepoint >> 6) & 0x3F));
        add(0x80 | (codepoint & 0x3F));
    }
}

// The lead byte just read and its continuation bytes: the first within [first, last], the others
// within [0x80, 0xBF].
bool JsonParser::AddUtf8Tail(int first, int last, int tails) {
    buffer_ += static_cast<char>(current_);
    for (int i = 0; i < tails; ++i) {
        const int c = Get();
        // End is -1 and so below both lower limits: a text that stops inside a character fails
        // here too.
        if (c < (i == 0 ? first : 0x80) || c > (i == 0 ? last : 0xBF))
            return false;
        buffer_ += static_cast<char>(c);
    }
    return true;
}

int JsonParser::ReadHex4() {
    int codepoint = 0;
    // The first digit is the highest: 00E9 adds 0xE << 4 and 9, giving 0xE9. The -1 for a bad
    // digit can't clash with a result, which lies within 0 to 0xFFFF.
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int c = Get();
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return -1;
        codepoint += digit << shift;
    }
    return codepoint;
}

// Checks the form of the number byte by byte while copying it to buffer_, and only then converts
// it. The kind follows from the writing: Unsigned without a sign, Integer with a minus, Float with
// a fraction or an exponent.
JsonParser::Token JsonParser::ScanNumber() {
    Reset();
    Token kind = Token::Unsigned;
    // Appends digits and stops with the first byte that is none in current_, where the tests below
    // look for '.' or an exponent.
    const auto digits = [this] {
        while (IsDigit(Get()))
            buffer_ += static_cast<char>(current_);
    };
    buffer_ += static_cast<char>(current_);
    if (current_ == '-') {
        kind = Token::Integer;
        if (!IsDigit(Get())) {
            error_ = "invalid number; expected digit after '-'";
            return Token::ParseError;
        }
        buffer_ += static_cast<char>(current_);
    }
    // Nothing but a fraction or an exponent may continue a leading zero: 01 gives the number 0,
    // and the 1 then fails as an unexpected token.
    if (current_ == '0')
        Get();
    else
        digits();
    if (current_ == '.') {
        kind = Token::Float;
        buffer_ += '.';
        if (!IsDigit(Get())) {
            error_ = "invalid number; expected digit after '.'";
            return Token::ParseError;
        }
        buffer_ += static_cast<char>(current_);
        digits();
    }
    if (current_ == 'e' || current_ == 'E') {
        kind = Token::Float;
        buffer_ += static_cast<char>(current_);
        Get();
        if (current_ == '+' || current_ == '-') {
            buffer_ += static_cast<char>(current_);
            if (!IsDigit(Get())) {
                error_ = "invalid number; expected digit after exponent sign";
                return Token::ParseError;
            }
        } else if (!IsDigit(current_)) {
            error_ = "invalid number; expected '+', '-', or digit after exponent";
            return Token::ParseError;
        }
        buffer_ += static_cast<char>(current_);
        digits();
    }
    // A number has no closing mark, so its end shows only in the byte after it. That byte, perhaps
    // a comma or bracket, goes back for the next token.
    Unget();
    // strtoull and strtoll set errno on overflow but never clear it, so an old value would look
    // like a failure.
    errno = 0;
    if (kind == Token::Unsigned) {
        unsigned_ = std::strtoull(buffer_.c_str(), nullptr, 10);
        if (errno == 0)
            return Token::Unsigned;
    } else if (kind == Token::Integer) {
        integer_ = std::strtoll(buffer_.c_str(), nullptr, 10);
        if (errno == 0)
            return Token::Integer;
    }
    // Whole numbers too large for 64 bits also come here and lose precision rather than fail:
    // 18446744073709551616 is delivered as a double.
    float_ = std::strtod(buffer_.c_str(), nullptr);
    return Token::Float;
}

int JsonParser::Get() {
    ++bytesRead_;
    ++lineBytes_;
    if (ungot_)
        ungot_ = false;
    else
        current_ = at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : End;
    if (current_ != End)
        tokenText_ += static_cast<char>(current_);
    if (current_ == '\n') {
        ++lines_;
        lineBytes_ = 0;
    }
    return current_;
}

// Undoes the last Get, one byte at most, as there is just the one flag. The byte stays in
// current_, and the next Get returns it again.
void JsonParser::Unget() {
    ungot_ = true;
    --bytesRead_;
    // Zero means that the byte put back was a newline, so the line count goes back instead of the
    // column; reading it again sets both anew.
    if (lineBytes_ == 0) {
        if (lines_ > 0)
            --lines_;
    } else {
        --lineBytes_;
    }
    // End was never added to tokenText_, so there is nothing to take off.
    if (current_ != End)
        tokenText_.pop_back();
}

void JsonParser::Reset() {
    buffer_.clear();
    // Get has already read the first byte of the token, so it is put in by hand. Only strings and
    // numbers call Reset; with other tokens the collected text goes on growing from the last
    // string or number.
    tokenText_.assign(1, static_cast<char>(current_));
}

// The bytes of the token read, control characters shown as <U+000A>.
std::string JsonParser::TokenText() const {
    std::string shown;
    for (const char c : tokenText_) {
        if (static_cast<unsigned char>(c) <= 0x1F) {
            // Room for the eight characters of <U+000A> and the closing null.
            char code[9];
            std::snprintf(code, sizeof code, "<U+%.4X>", static_cast<unsigned char>(c));
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace Engine
