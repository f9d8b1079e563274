// What a newcomer's first commands answer: the bare command plays, a bad option is the first and only
// thing said, and the set-up script names what it does not know.
#include "SpotfightProcess.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the built program and the set-up script as separate processes and compares their exit
// codes and printed text with what a newcomer should see. The FirstWords tests work in an emptied
// directory that Environment also makes the program's home, so a save made without --save lands
// there and is removed with it. The ManualPage test needs no home and stands outside the fixture.
class FirstWords : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestSupport::TempPath("spotfight-first-words");
        // Leftovers of a run that stopped before its TearDown would otherwise pass for files of
        // this one.
        fs::remove_all(dir_);
        // This makes dir_ as well. The inner folder serves as a path that exists but cannot be
        // used as a file.
        fs::create_directories(dir_ / "folder");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // No display and a home of the test's own, as on a fresh server account.
    std::string Environment() const {
        // With the XDG variables unset, HOME decides where the save goes. The closing space
        // matters, as the text is put in front of the command.
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_STATE_HOME HOME=" +
               E2e::Quote(dir_.string()) + " ";
    }

    fs::path dir_;
};

// firstLine is compared over its own length, so it may be just the start of the line, and an empty
// one accepts whatever is printed.
struct Case {
    std::vector<std::string> args;
    int exitCode;
    // The first line said (standard output and error together).
    std::string firstLine;
};

TEST_F(FirstWords, EachCommandLineAnswersWithItsExitCodeAndFirstLine) {
    const std::string folder = (dir_ / "folder").string();
    // The numbers sit at the edges of the ranges: 63 and 8193 are one outside 64 to 8192, and
    // 18446744073709551616 is one above the largest 64-bit value. The last row uses 64x64 and
    // 18446744073709551615 themselves, which must be accepted.
    const Case cases[] = {
        {{}, 0, "spotfight: no display for a window (no DISPLAY or WAYLAND_DISPLAY); playing headless"},
        {{"--version"}, 0, "spotfight 0.1.0"},
        {{"frobnicate"},
         2,
         "spotfight: unknown subcommand \"frobnicate\"; the commands are play, levels and prefs"},
        {{"play", "--size", "wide"}, 2, "--size: must be WxH in pixels (64 to 8192 each), not \"wide\""},
        {{"play", "--size", "63x640"}, 2, "--size: must be WxH in pixels (64 to 8192 each), not \"63x640\""},
        {{"play", "--size", "360x8193"},
         2,
         "--size: must be WxH in pixels (64 to 8192 each), not \"360x8193\""},
        {{"play", "--seed", "-1"},
         2,
         "--seed: must be a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"play", "--seed", "18446744073709551616"},
         2,
         "--seed: must be a whole number from 0 to 18446744073709551615, not \"18446744073709551616\""},
        {{"play", "--seed", "0x10"},
         2,
         "--seed: must be a whole number from 0 to 18446744073709551615, not \"0x10\""},
        {{"play", "--level", folder}, 2, "--level: " + folder + ": is a folder, not a file"},
        {{"play", "--level", folder + "/none.json"},
         2,
         "--level: " + folder + "/none.json: cannot open the file: No such file or directory"},
        {{"play", "--screenshot", "/nonexistent/shot.png"},
         2,
         "--screenshot: cannot write there: there is no folder \"/nonexistent\""},
        {{"play", "--screenshot", folder},
         2,
         "--screenshot: cannot write there: \"" + folder + "\" is a folder"},
        {{"play", "--log", folder}, 2, "--log: cannot write there: \"" + folder + "\" is a folder"},
        {{"play", "--content", folder}, 2, folder + "/content.json: cannot open the file"},
        {{"play", "--headless", "--autoplay", "--levels", "1", "--size", "64x64", "--seed",
          "18446744073709551615", "--log", (dir_ / "log.txt").string()},
         0,
         ""},
    };
    for (const Case& c : cases) {
        // This joined line is for failure messages; the program gets the arguments as a list.
        std::string line = "spotfight";
        for (const std::string& arg : c.args)
            line += " " + arg;
        SCOPED_TRACE(line);
        // A run that hangs is ended after 60 seconds, and timeout's own exit code, 124, then fails
        // the comparison.
        const E2e::RunResult run = E2e::Spotfight(c.args, Environment() + "timeout 60 ");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        const std::vector<std::string> lines = E2e::Lines(run.out);
        // front() may not be called on an empty list, so no output is compared as an empty line.
        EXPECT_EQ(lines.empty() ? "" : lines.front().substr(0, c.firstLine.size()), c.firstLine) << run.out;
    }
}

TEST_F(FirstWords, TheSetUpScriptsHelpExitsWithZeroAndAnUnknownCommandIsNamed) {
    const std::string script = std::string(SPOTFIGHT_SOURCE_DIR) + "/spotfight.sh";
    const E2e::RunResult help = E2e::Run(script, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.out;
    EXPECT_NE(help.out.find("./spotfight.sh play"), std::string::npos) << help.out;

    const E2e::RunResult bogus = E2e::Run(script, {"bogus"});
    EXPECT_EQ(bogus.exitCode, 2) << bogus.out;
    const std::vector<std::string> lines = E2e::Lines(bogus.out);
    // The next line reads the front, so an empty answer has to end the test here.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "spotfight.sh: unknown command \"bogus\"; the commands are:");
    EXPECT_NE(bogus.out.find("./spotfight.sh test"), std::string::npos) << "the commands follow";
}

TEST_F(FirstWords, TheFoldersMadeForTheSaveAreTheOwnersAlone) {
    // The home gets 0750, which differs from the 0700 expected of new folders, so a program that
    // also tightened existing folders would be caught.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Without --save the program picks its default place under HOME and has to make the folders on
    // the way.
    const E2e::RunResult run = E2e::Spotfight(
        {"play", "--headless", "--autoplay", "--levels", "1", "--log", (dir_ / "log.txt").string()},
        Environment());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(fs::exists(dir_ / ".local/share/spotfight/save.db"));
    // The mask drops the set-id and sticky bits, leaving the nine access bits to equal 0700
    // exactly.
    for (const char* made : {".local", ".local/share", ".local/share/spotfight"})
        EXPECT_EQ(fs::status(dir_ / made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "a folder that was there keeps its permissions";
}

} // namespace

namespace {

TEST(ManualPage, NamesEachValueIsDatedAndHasHelpVersionAndSeeAlso) {
    const E2e::RunResult run = E2e::Spotfight({"man", "--date", "2027-01-02"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(E2e::Lines(run.out).front(), ".TH SPOTFIGHT 6 \"2027-01-02\" \"spotfight 0.1.0\" \"Games\"");
    EXPECT_EQ(run.out.find("TEXT"), std::string::npos) << "a value is named by what it is:\n" << run.out;
    // These are roff escapes with C++ doubling the backslashes: \fB starts bold, \fI italic, \fR
    // returns to roman, and \- is a literal minus sign.
    for (const char* piece : {"\\fB\\-\\-size\\fR \\fIWxH\\fR", "\\fB\\-\\-content\\fR \\fIDIR\\fR",
                              "\\fB\\-\\-help\\fR", "\\fB\\-\\-version\\fR", ".SH SEE ALSO\n"})
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece << " is missing from:\n" << run.out;
    // Leaving out --date is bad usage; no current date is filled in.
    EXPECT_EQ(E2e::Spotfight({"man"}).exitCode, 2) << "the page is dated by the build";
}

} // namespace
