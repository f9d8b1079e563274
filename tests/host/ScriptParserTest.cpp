/*
 * Hands script text to the parser and checks what comes back, which is a ParsedScript holding a
 * list of commands and a list of error strings. Most tests pass the text straight to ParseScript
 * with a made-up file name, which turns up again as the prefix of its errors. Two tests go through
 * ParseScriptFile instead and write real files, under temporary folders of different names so that
 * they do not meet. No other state is shared, so the tests can run in any order.
 */
#include "host/script/ScriptParser.h"
#include "support/TempPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Host::ParseScript;
using Host::ScriptCommand;
using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommandWithItsLineWhateverTheLineEndings) {
    const std::string text = "# a comment\r\n\r\npress start\r\nwait 1.5\r\nframes 0\r\ntap spot 3\r\n"
                             "tap 10.5 20\r\n  pause  \r\nresume\r\ndump\r\nquit";
    const Host::ParsedScript script = ParseScript(text, "win.txt");
    ASSERT_TRUE(script.errors.empty()) << ::testing::PrintToString(script.errors);
    // A fatal check, because the loop below indexes the nine-entry kinds array by the command
    // count.
    ASSERT_EQ(script.commands.size(), 9u);
    const Kind kinds[] = {Kind::Press, Kind::Wait,   Kind::Frames, Kind::TapSpot, Kind::TapPoint,
                          Kind::Pause, Kind::Resume, Kind::Dump,   Kind::Quit};
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        EXPECT_EQ(script.commands[i].kind, kinds[i]) << i;
        EXPECT_EQ(script.commands[i].line, static_cast<int>(i) + 3) << i;
    }
    // 1.5, 10.5 and 20 have exact binary forms, so plain equality is enough here.
    EXPECT_EQ(script.commands[1].seconds, 1.5);
    EXPECT_EQ(script.commands[3].spotId, 3);
    EXPECT_EQ(script.commands[4].x, 10.5f);
    EXPECT_EQ(script.commands[4].y, 20.0f);
}

TEST(ScriptParser, EveryButtonNameAndALevelOfTheMapArePressedByName) {
    // Walking the enum by number and asking for the name of each value brings a newly added button
    // into the test without an edit.
    for (int i = 0; i < Host::ScreenButtonCount; ++i) {
        const auto button = static_cast<Host::ScreenButton>(i);
        const Host::ParsedScript script =
            ParseScript("press " + std::string(Host::ScreenButtonName(button)), "s.txt");
        ASSERT_TRUE(script.errors.empty()) << ::testing::PrintToString(script.errors);
        EXPECT_EQ(script.commands.at(0).screen, button) << i;
        // A named button leaves level at 0, which cannot be mistaken for a level because level
        // numbers start at 1.
        EXPECT_EQ(script.commands.at(0).level, 0) << i;
    }
    const Host::ParsedScript level = ParseScript("press level 12", "s.txt");
    ASSERT_TRUE(level.errors.empty()) << ::testing::PrintToString(level.errors);
    EXPECT_EQ(level.commands.at(0).level, 12);
}

TEST(ScriptParser, EachBadLineIsNamedWithItsLineNumber) {
    // Some inputs sit here for a reason beyond being out of range. A nan compares false with both
    // bounds, so a test for "below 0 or above 86400" would let it through. The twenty nines do not
    // fit in 64 bits, and the overflow must end in the same message as 10000001 does.
    const std::pair<const char*, const char*> cases[] = {
        {"wait -1", "\"-1\" is not a number of seconds between 0 and 86400"},
        {"wait 1e9", "\"1e9\" is not a number of seconds between 0 and 86400"},
        {"wait nan", "\"nan\" is not a number of seconds between 0 and 86400"},
        {"wait", "expected \"wait SECONDS\""},
        {"frames -1", "\"-1\" is not a frame count between 0 and 10000000"},
        {"frames 10000001", "\"10000001\" is not a frame count between 0 and 10000000"},
        {"frames 99999999999999999999",
         "\"99999999999999999999\" is not a frame count between 0 and 10000000"},
        {"frames 1.5", "\"1.5\" is not a frame count between 0 and 10000000"},
        {"tap spot -1", "\"-1\" is not a spot id"},
        {"tap spot 1 2", "expected \"tap spot ID\" or \"tap X Y\""},
        {"tap", "expected \"tap spot ID\" or \"tap X Y\""},
        {"tap left top", "expected \"tap spot ID\" or \"tap X Y\" with X and Y in pixels"},
        {"press", "expected \"press BUTTON\" or \"press level N\""},
        {"press pause",
         "unknown button \"pause\" (expected start, continue, restart, sound, map, back, daily, "
         "again, restart-level, undo, hint, settings, sound-setting, vibration, reduced-motion, "
         "reset-progress, "
         "confirm or level N)"},
        {"press start now", "expected \"press BUTTON\" or \"press level N\""},
        {"press level 0", "\"0\" is not a level number (1 up)"},
        {"quit now", "expected \"quit\""},
        {"jump", "unknown command \"jump\" (expected wait, frames, tap, press, pause, resume, dump or quit)"},
    };
    for (const auto& [line, message] : cases) {
        const Host::ParsedScript script =
            ParseScript(std::string("press start\r\n") + line + "\r\n", "s.txt");
        // Exactly one error also shows that the valid line before it added none.
        ASSERT_EQ(script.errors.size(), 1u) << line;
        EXPECT_EQ(script.errors[0], std::string("s.txt:2: ") + message) << line;
    }
    // Every bad line is reported, not only the first.
    EXPECT_THAT(
        ParseScript("jump\nwait 1\nwait x\n", "s.txt").errors,
        ::testing::ElementsAre(::testing::StartsWith("s.txt:1: "), ::testing::StartsWith("s.txt:3: ")));
}

// Both ends of each range belong to it: 10000000 frames pass here while 10000001 is refused above.
TEST(ScriptParser, BoundsOfFramesAndWaitsAreAccepted) {
    const std::pair<const char*, Kind> cases[] = {
        {"frames 0", Kind::Frames},
        {"frames 10000000", Kind::Frames},
        {"wait 0", Kind::Wait},
        {"wait 86400", Kind::Wait},
    };
    for (const auto& [line, kind] : cases) {
        const Host::ParsedScript script = ParseScript(line, "s.txt");
        ASSERT_TRUE(script.errors.empty()) << line << ": " << ::testing::PrintToString(script.errors);
        ASSERT_EQ(script.commands.size(), 1u) << line;
        EXPECT_EQ(script.commands[0].kind, kind) << line;
    }
    EXPECT_EQ(ParseScript("frames 10000000", "s.txt").commands[0].frames, 10000000);
    EXPECT_EQ(ParseScript("wait 86400", "s.txt").commands[0].seconds, 86400.0);
}

TEST(ScriptParser, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // A hex escape in C++ runs on for as long as hex digits follow. It ends at the p of "press"
    // here and at the q of "quit" below, but a script starting with "dump" would lose its d to the
    // escape.
    const Host::ParsedScript script = ParseScript("\xEF\xBB\xBFpress start\nquit\n", "bom.txt");
    ASSERT_TRUE(script.errors.empty()) << ::testing::PrintToString(script.errors);
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].kind, Kind::Press);
    EXPECT_EQ(script.commands[0].line, 1);
    // Only at the very start: further in, the mark is an unknown word.
    EXPECT_EQ(ParseScript("quit\n\xEF\xBB\xBFquit\n", "bom.txt").errors.size(), 1u);
}

// The kind and size of a file have to be checked before its content is read: /dev/zero has no end,
// so a plain read to the end would not return.
TEST(ScriptParser, FilesThatCannotBeReadWholeAreRefusedUnread) {
    const std::filesystem::path folder = TestSupport::TempPath("spotfight-script-inputs");
    std::filesystem::create_directories(folder);
    const std::filesystem::path big = folder / "big.txt";
    {
        // The inner block closes the stream, so the whole file is on disk before its size is
        // looked at.
        std::ofstream out(big);
        // Each pass writes 10 bytes, and the <= adds the pass that crosses the limit. With 1 MiB,
        // or 1048576 bytes, 104858 passes write 1048580.
        for (std::size_t size = 0; size <= Host::MaxScriptBytes; size += 10)
            out << "frames 1\n\n";
    }
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder, "is a folder, not a file"},
        {"/dev/zero", "is not a regular file (a device, pipe or socket)"},
        {big, "is larger than the limit of 1 MiB"},
        {folder / "missing.txt", "cannot open the file: No such file or directory"},
    };
    for (const auto& [path, message] : cases) {
        const Host::ParsedScript script = Host::ParseScriptFile(path);
        EXPECT_TRUE(script.commands.empty()) << path;
        // An error about the file as a whole carries the path without a line number, and it must
        // be the single error.
        EXPECT_THAT(script.errors, ::testing::ElementsAre(path.string() + ": " + message));
    }
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

TEST(ScriptParser, AScriptFileIsReadUpToItsSizeLimitAndRefusedOneByteBeyond) {
    const std::filesystem::path folder = TestSupport::TempPath("spotfight-script-sizes");
    std::filesystem::create_directories(folder);
    for (const std::size_t size : {Host::MaxScriptBytes, Host::MaxScriptBytes + 1}) {
        const std::filesystem::path file = folder / "s.txt";
        std::string text = "quit\n";
        // Newlines pad the text to the exact size. Blank lines give no commands, so the count
        // stays at 1 whatever the padding.
        text += std::string(size - text.size(), '\n');
        // Binary mode keeps each newline at one byte, or the size would be off on a platform that
        // widens it. The unnamed stream closes at the end of this statement, before the file is
        // parsed.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const Host::ParsedScript script = Host::ParseScriptFile(file);
        if (size == Host::MaxScriptBytes) {
            EXPECT_TRUE(script.errors.empty()) << ::testing::PrintToString(script.errors);
            EXPECT_EQ(script.commands.size(), 1u);
        } else {
            ASSERT_EQ(script.errors.size(), 1u);
            EXPECT_THAT(script.errors[0], ::testing::HasSubstr("is larger than the limit of 1 MiB"));
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
