/*
 * Turns script text into ScriptCommands and gathers a message for each line it cannot read instead
 * of stopping at the first. The text is cut at line feeds, each line into words, and a LineParser
 * made for that one line either fills a command or appends to the shared error list. Reading from
 * disk comes first when a path is given, and a failed read becomes the sole entry in the same
 * list, so a caller has one place to look.
 */
#include "host/script/ScriptParser.h"

#include "engine/core/BoundedFileReader.h"
#include "engine/core/ByteOrderMark.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Host {

namespace {

// The words are views into the line, so they last only as long as the script text. A carriage
// return counts as a blank, so "tap 3 4\r" from a file with CRLF endings still gives three words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks leave start at the end of the line and add nothing. Every word therefore
        // has at least one character, which ParseScript relies on when it looks at words[0][0].
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up: "12x" stops at the x and is refused, as is a value too large for
// T.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, out);
    return error == std::errc() && ptr == end;
}

bool ParseReal(std::string_view word, double& out) {
    // from_chars for floating point is not in every standard library this builds with.
    std::string text(word);
    std::istringstream in(text);
    // The classic locale keeps the point as the decimal separator, whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end of the stream shows that nothing followed the number, so "1.5s" is refused.
    return !in.fail() && in.eof() && std::isfinite(out);
}

// Keeps references to the file name and the error list, so it must not outlive either; ParseScript
// makes a new one for each line.
class LineParser {
public:
    LineParser(const std::string& file, int line, std::vector<std::string>& errors)
        : file_(file)
        , line_(line)
        , errors_(errors) {}

    // Needs at least one word. The command is filled in while the checks run, so it means
    // something only when this returns true.
    bool Parse(const std::vector<std::string_view>& w, ScriptCommand& c) {
        c.line = line_;
        const std::string_view name = w[0];
        if (name == "wait")
            return Arity(w, 2, "wait SECONDS") && Seconds(w[1], c);
        if (name == "frames")
            return Arity(w, 2, "frames N") && Frames(w[1], c);
        if (name == "tap")
            return Tap(w, c);
        if (name == "press")
            return Press(w, c);
        if (name == "pause" || name == "resume" || name == "dump" || name == "quit") {
            c.kind = name == "pause"    ? ScriptCommand::Kind::Pause
                     : name == "resume" ? ScriptCommand::Kind::Resume
                     : name == "dump"   ? ScriptCommand::Kind::Dump
                                        : ScriptCommand::Kind::Quit;
            return Arity(w, 1, std::string(name));
        }
        return Fail("unknown command \"" + std::string(name) +
                    "\" (expected wait, frames, tap, press, pause, resume, dump or quit)");
    }

private:
    // Returns false so that a caller can report and leave in one statement. Each path ends at its
    // first Fail, which gives one message per bad line.
    bool Fail(const std::string& message) {
        errors_.push_back(file_ + ":" + std::to_string(line_) + ": " + message);
        return false;
    }
    bool Arity(const std::vector<std::string_view>& w, std::size_t n, const std::string& usage) {
        return w.size() == n || Fail("expected \"" + usage + "\"");
    }
    bool Seconds(std::string_view word, ScriptCommand& c) {
        c.kind = ScriptCommand::Kind::Wait;
        if (!ParseReal(word, c.seconds) || c.seconds < 0.0 || c.seconds > 86400.0)
            return Fail("\"" + std::string(word) + "\" is not a number of seconds between 0 and 86400");
        return true;
    }
    bool Frames(std::string_view word, ScriptCommand& c) {
        c.kind = ScriptCommand::Kind::Frames;
        if (!ParseNumber(word, c.frames) || c.frames < 0 || c.frames > 10'000'000)
            return Fail("\"" + std::string(word) + "\" is not a frame count between 0 and 10000000");
        return true;
    }
    bool Tap(const std::vector<std::string_view>& w, ScriptCommand& c) {
        // "tap spot 4" is taken here; any other three words are read as a point, so "tap spots 4"
        // fails on its X below.
        if (w.size() == 3 && w[1] == "spot") {
            c.kind = ScriptCommand::Kind::TapSpot;
            // Only the lower bound can be checked here, as the level is not known yet;
            // SessionProbe::TapSpot checks the upper one.
            if (!ParseNumber(w[2], c.spotId) || c.spotId < 0)
                return Fail("\"" + std::string(w[2]) + "\" is not a spot id");
            return true;
        }
        if (w.size() == 3) {
            c.kind = ScriptCommand::Kind::TapPoint;
            double x = 0, y = 0;
            if (!ParseReal(w[1], x) || !ParseReal(w[2], y))
                return Fail("expected \"tap spot ID\" or \"tap X Y\" with X and Y in pixels");
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        }
        return Fail("expected \"tap spot ID\" or \"tap X Y\"");
    }
    bool Press(const std::vector<std::string_view>& w, ScriptCommand& c) {
        c.kind = ScriptCommand::Kind::Press;
        if (w.size() == 3 && w[1] == "level") {
            // Level 0 is refused because a command with level 0 stands for a button press.
            if (!ParseNumber(w[2], c.level) || c.level < 1)
                return Fail("\"" + std::string(w[2]) + "\" is not a level number (1 up)");
            return true;
        }
        if (w.size() != 2)
            return Fail("expected \"press BUTTON\" or \"press level N\"");
        const auto button = ScreenButtonNamed(w[1]);
        if (!button)
            return Fail("unknown button \"" + std::string(w[1]) + "\" (expected " +
                        std::string(ScreenButtonNames()) + ")");
        c.screen = *button;
        return true;
    }

    const std::string& file_;
    int line_;
    std::vector<std::string>& errors_;
};

} // namespace

ParsedScript ParseScript(std::string_view text, const std::string& fileName) {
    text = Engine::ByteOrderMark::Skip(text);
    ParsedScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The test lets start equal the size, so an empty text or one ending in a line feed yields a
    // last empty line, which has no words and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        const std::vector<std::string_view> words = Words(text.substr(start, end - start));
        // Only the first word is tested, so an indented '#' line is ignored too, but in "pause #
        // now" the rest counts as extra words and the line is refused.
        if (!words.empty() && words[0][0] != '#') {
            ScriptCommand command;
            if (LineParser(fileName, lineNumber, script.errors).Parse(words, command))
                script.commands.push_back(command);
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return script;
}

ParsedScript ParseScriptFile(const std::filesystem::path& path) {
    Engine::BoundedFileReader::Result file = Engine::BoundedFileReader::Read(path, MaxScriptBytes);
    if (!file.text) {
        ParsedScript script;
        script.errors.push_back(path.string() + ": " + file.fault);
        return script;
    }
    return ParseScript(*file.text, path.string());
}

} // namespace Host
