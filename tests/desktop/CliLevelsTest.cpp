/*
 * Runs the built spotfight program through the shell, as a user would, and judges it by its exit
 * code, its printed text and the files it writes. Spotfight() starts one run and returns the code
 * with the output, and the tests compare these with what they expect. Inputs come from the test
 * data and the bundled pack, which are only read; altered copies and results go to temporary paths
 * that are cleared before use.
 */
#include "support/TempPath.h"
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct CliRun {
    // Stays -1 when the program could not be started or did not exit normally, a value no test
    // here expects.
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

CliRun Spotfight(const std::string& arguments) {
    CliRun run;
    // Only the program's path is quoted. The arguments reach the shell as they are, so a caller
    // has to quote a path that may hold spaces. The redirection at the end sends error messages
    // into the same pipe as the normal output.
    const std::string command = std::string("'") + SPOTFIGHT_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    // Reads until the program closes its end of the pipe. Waiting for it before the pipe is
    // drained could hang, as a program with much to print stops once the pipe is full. The length
    // is passed along because the buffer has no terminating zero.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself, so the code has to be taken out with
    // the macros, and only after a normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string Fixtures = SPOTFIGHT_TEST_DATA_DIR;
const std::string Content = SPOTFIGHT_CONTENT_DIR;

class CliLevels : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(SPOTFIGHT_EXECUTABLE).empty()) {
            // Skipping in SetUp also keeps the test's body from running, so no command is built
            // from an empty path.
            GTEST_SKIP() << "the spotfight executable is not built";
        }
    }
};

TEST_F(CliLevels, ExitCodesFollowTheOutcome) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string output; // a piece of what is printed
        // Text that must not be printed. Most rows leave it out, and the loop then skips the
        // check: an empty string is found in any text, so the check would fail.
        std::string absent = "";
    };
    // In these rows 0 stands for a command that did its work with a good outcome, 1 for a level,
    // pack or file that failed, and 2 for a command line that was refused. Each row looks for one
    // piece of output, so a command appears again for each further piece to be checked.
    const Case cases[] = {
        {"--version", 0, std::string("spotfight ") + SPOTFIGHT_VERSION},
        {"--help", 0, "levels"},
        {"levels validate " + Content + "/levels/level01.json " + Content + "/levels/level12.json", 0,
         "level12.json: ok"},
        {"levels validate --content " + Fixtures + "/pack", 1, "required key \"cameraView\" is missing"},
        {"levels validate --content " + Content, 0, "level12.json: ok"},
        {"levels validate " + Fixtures + "/level_many_faults.json", 1, "locationSpots[3].id: the id is 2"},
        {"levels validate " + Fixtures + "/level_unwinnable.json", 1, "the level cannot be won"},
        {"levels validate --content " + Fixtures + "/pack_broken", 1, "levels/missing.json: cannot open"},
        {"levels validate --content " + Fixtures + "/pack_broken", 1,
         "interstitialAdsStrategy: expected one of"},
        {"levels validate " + Fixtures + "/level_parity.json", 1,
         "unwinnable: the level cannot be won: from the "
         "start, the roads join spots of two alternating colours"},
        {"levels validate " + Fixtures + "/level_too_large.json", 1,
         "undecided: whether the level can be won"},
        {"levels validate --allow-undecided " + Fixtures + "/level_too_large.json", 1,
         "note: undecided: whether"},
        // Framed as the game frames it, a board this wide leaves its spots too small to tap.
        {"levels validate " + Fixtures + "/level_off_screen.json", 1,
         "unframeable: the camera cannot frame the board for a finger: framed on a 720x1280 screen, a spot's "
         "tap box shows "},
        // Spots 0.4 apart along x and 2.3 along z, closer than the tap box (2.4 by 2.4) both ways.
        {"levels validate " + Fixtures + "/level_crowded.json", 1,
         "locationSpots[2].position: spot 2 at [0.4, 0, 2.3] is too close to spot 1 at [0, 0, 0]: their tap "
         "boxes (2.4 x 2.4 on the ground) overlap"},
        // 32 spots on a 4x8 grid still show tap boxes a finger can hit.
        {"levels validate " + Fixtures + "/level_cycles.json", 0, "level_cycles.json: ok (32 cells"},
        {"levels validate " + Content + "/levels", 1, "levels: is a folder, not a file"},
        {"levels solve --stats " + Content + "/levels/level03.json", 0, "random win rate: "},
        {"levels solve --stats " + Content + "/levels/level03.json", 0, "winning orders: "},
        {"levels solve --stats " + Content + "/levels/level03.json", 0, "longest fight chain: "},
        {"levels solve --stats " + Content + "/levels/level03.json", 0, "informed win rate: "},
        {"levels solve --stats " + Content + "/levels/level12.json", 0, "real decisions: 3"},
        // Only the 236 Hamiltonian cycles of the grid win: the spawn's corner must be closed last.
        {"levels solve --stats " + Fixtures + "/level_cycles.json", 0, "winning orders: 236\n"},
        {"levels solve --stats " + Fixtures + "/level_unwinnable.json", 1, "informed win rate: 0.000",
         "winning orders"},
        {"levels solve --stats " + Fixtures + "/level_too_large.json", 1,
         "measures: not measured: ", "win rate"},
        {"levels solve --stats --time-limit 0.001 " + Fixtures + "/level_cycles.json", 0,
         "winning orders: unknown (over "},
        {"levels generate --shape star --size 4x6 -o x.json", 2, "--shape must be one of grid, ring"},
        {"levels generate --shape ring --size 4by6 -o x.json", 2, "--size COLSxROWS"},
        {"levels generate --informed 0.3:0.1 -o x.json", 2, "--informed must be LOW:HIGH"},
        {"levels generate --shape tree --size 3x6 -o x.json", 1, "a tree needs at least 4x4 cells"},
        {"levels generate --difficulty tough -o x.json", 2, "--difficulty must be easy, medium or hard"},
        {"levels generate --spots 65 -o x.json", 2, "--spots"},
        {"levels generate --spots 3 --difficulty hard -o /nonexistent/x.json", 1, "try more --spots"},
        {"levels generate --spots 16 -o /nonexistent/dir/x.json", 1, "cannot write the level"},
        {"levels solve " + Content + "/levels/level03.json", 0, "winnable in 7 fights"},
        {"levels solve " + Fixtures + "/level_unwinnable.json", 1, "not winnable: spot 2 has 14 HP"},
        {"levels solve " + Fixtures + "/level_many_faults.json", 1, "spot 8 does not exist"},
        {"levels", 2, "A subcommand is required"},
        {"levels validate", 0, "/content/content.json: ok ("},
        {"levels solve", 2, "file is required"},
        {"levels render " + Content + "/levels/level01.json", 2, "--output is required"},
        {"levels validate --bogus", 2, "--bogus"},
        {"levels validate --content /nonexistent/dir", 2, "Directory does not exist"},
        {"fly", 2, "subcommand"},
    };
    for (const Case& c : cases) {
        // Puts the full command into the failure message, since many rows share the same checks.
        SCOPED_TRACE("spotfight " + c.arguments);
        const CliRun run = Spotfight(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        if (!c.absent.empty()) {
            EXPECT_EQ(run.output.find(c.absent), std::string::npos) << run.output;
        }
    }
}

// The bundled pack with its font cut short, as a broken download would leave it.
TEST_F(CliLevels, ValidateChecksThePacksFont) {
    const std::filesystem::path pack = TestSupport::TempPath("spotfight-cut-font");
    std::filesystem::remove_all(pack);
    std::filesystem::copy(Content, pack, std::filesystem::copy_options::recursive);
    const std::filesystem::path font = pack / "fonts" / "DejaVuSans-Bold.ttf";
    std::string bytes;
    {
        // The braces close the reader before the same file is opened again for writing.
        std::ifstream in(font, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the first 1000 bytes. A TrueType file starts with a directory giving the offset of
    // each table, so the cmap table is still listed there but now lies past the end of the file.
    std::ofstream(font, std::ios::binary | std::ios::trunc) << bytes.substr(0, 1000);
    const CliRun run = Spotfight("levels validate --content " + pack.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the font file \"" + font.string() +
                              "\" cannot be used: its cmap table lies outside the file"),
              std::string::npos)
        << run.output;
    std::filesystem::remove_all(pack);
}

TEST_F(CliLevels, RenderWritesAnSvgOfTheBoard) {
    const std::filesystem::path out = TestSupport::TempPath("spotfight_cli_render_test.svg");
    // Clears an older result, so the file read below must come from this run.
    std::filesystem::remove(out);
    const CliRun run =
        Spotfight("levels render " + Fixtures + "/level_one_way.json -o '" + out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(out);
    std::stringstream svg;
    svg << in.rdbuf();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the tag. The closing tag checked next shows that the drawing was
    // written to its end.
    EXPECT_EQ(svg.str().rfind("<svg", 0), 0U);
    EXPECT_NE(svg.str().find("</svg>"), std::string::npos);
    std::filesystem::remove(out);

    const CliRun unwritable =
        Spotfight("levels render " + Fixtures + "/level_one_way.json -o /nonexistent/dir/b.svg");
    EXPECT_EQ(unwritable.exitCode, 1) << unwritable.output;
}

TEST_F(CliLevels, GenerateWritesTheSameValidLevelsForTheSameSeed) {
    const std::filesystem::path dir = TestSupport::TempPath("spotfight_cli_generate");
    std::filesystem::remove_all(dir);
    // The text ends inside an open quote; each use adds the output folder and the closing quote.
    const std::string options = "levels generate --seed 5 --spots 16 --difficulty hard --count 3 -o '";
    const CliRun first = Spotfight(options + (dir / "a").string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("level01.json: seed 5, 16 enemy spots on 4x5, hard, start "),
              std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("winning order: "), std::string::npos) << first.output;
    ASSERT_EQ(Spotfight(options + (dir / "b").string() + "'").exitCode, 0);
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The files are compared byte for byte between the two runs, and each level from the first
    // must also pass the program's own validation.
    for (const char* name : {"level01.json", "level02.json", "level03.json"}) {
        EXPECT_EQ(read(dir / "a" / name), read(dir / "b" / name)) << name;
        const CliRun valid = Spotfight("levels validate '" + (dir / "a" / name).string() + "'");
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
    }
    // Guards against a batch that writes one and the same level under several names.
    EXPECT_NE(read(dir / "a" / "level01.json"), read(dir / "a" / "level02.json"));

    // Without --count the output path names the file itself, not a folder. The batch above began
    // at seed 5 and its second level has to equal what seed 6 gives alone, so any level of a batch
    // can be made again by itself only while seeds go up by one.
    const CliRun single = Spotfight("levels generate --seed 6 --spots 16 --difficulty hard -o '" +
                                    (dir / "one.json").string() + "'");
    ASSERT_EQ(single.exitCode, 0) << single.output;
    EXPECT_EQ(read(dir / "one.json"), read(dir / "a" / "level02.json"));
    std::filesystem::remove_all(dir);
}

} // namespace
