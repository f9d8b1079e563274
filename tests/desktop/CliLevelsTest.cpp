#include "support/TempPath.h"
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct CliRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

CliRun Spotfight(const std::string& arguments) {
    CliRun run;
    const std::string command = std::string("'") + SPOTFIGHT_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string Fixtures = SPOTFIGHT_TEST_DATA_DIR;
const std::string Content = SPOTFIGHT_CONTENT_DIR;

class CliLevels : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(SPOTFIGHT_EXECUTABLE).empty()) {
            GTEST_SKIP() << "the spotfight executable is not built";
        }
    }
};

TEST_F(CliLevels, ExitCodesFollowTheOutcome) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string output; // a piece of what is printed
    };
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
        {"levels solve " + Content + "/levels/level03.json", 0, "winnable in 7 fights"},
        {"levels solve " + Fixtures + "/level_unwinnable.json", 1, "not winnable: spot 2 has 14 HP"},
        {"levels solve " + Fixtures + "/level_many_faults.json", 1, "spot 8 does not exist"},
        {"", 2, "A subcommand is required"},
        {"levels", 2, "A subcommand is required"},
        {"levels validate", 0, "content.json: ok (12 levels)"},
        {"levels solve", 2, "file is required"},
        {"levels render " + Content + "/levels/level01.json", 2, "--output is required"},
        {"levels validate --bogus", 2, "--bogus"},
        {"levels validate --content /nonexistent/dir", 2, "Directory does not exist"},
        {"fly", 2, "subcommand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("spotfight " + c.arguments);
        const CliRun run = Spotfight(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

TEST_F(CliLevels, RenderWritesAnSvgOfTheBoard) {
    const std::filesystem::path out = TestSupport::TempPath("spotfight_cli_render_test.svg");
    std::filesystem::remove(out);
    const CliRun run =
        Spotfight("levels render " + Fixtures + "/level_one_way.json -o '" + out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(out);
    std::stringstream svg;
    svg << in.rdbuf();
    EXPECT_EQ(svg.str().rfind("<svg", 0), 0U);
    EXPECT_NE(svg.str().find("</svg>"), std::string::npos);
    std::filesystem::remove(out);

    const CliRun unwritable =
        Spotfight("levels render " + Fixtures + "/level_one_way.json -o /nonexistent/dir/b.svg");
    EXPECT_EQ(unwritable.exitCode, 1) << unwritable.output;
}

} // namespace
