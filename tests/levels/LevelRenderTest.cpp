#include "content/LevelParser.h"
#include "levels/BoardSvg.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(LevelRender, DrawsRoadsByDirectionSpotsAndThePath) {
    // Roads 0-1 and 0-2 are listed on both sides; 2 -> 1 by spot 2 only; spot 3 is an empty cell.
    const auto loaded = Content::ParseLevelFile(SPOTFIGHT_TEST_DATA_DIR "/level_one_way.json");
    ASSERT_TRUE(loaded.Ok());
    const Levels::SolveResult solved = Levels::Solve(*loaded.value);
    ASSERT_EQ(solved.order, std::vector<int>({2, 1}));

    const std::string svg = Levels::RenderBoardSvg(*loaded.value, &solved, "one way <test>");
    EXPECT_EQ(Count(svg, "class=\"two-way\""), 2U);
    EXPECT_EQ(Count(svg, "class=\"one-way\""), 1U);
    EXPECT_EQ(Count(svg, "class=\"arrow\""), 1U);
    EXPECT_EQ(Count(svg, "class=\"spawn\""), 1U);
    EXPECT_EQ(Count(svg, "class=\"enemy\""), 2U);
    EXPECT_EQ(Count(svg, "class=\"empty\""), 1U);
    EXPECT_NE(svg.find("one way &lt;test&gt;"), std::string::npos);
    EXPECT_NE(svg.find("winnable in 2 fights"), std::string::npos);

    // x to the right, z up: spawn (-1.5, -1.5) is left and below spot 2 (-1.5, 1.5) and spot 1 (1.5, -1.5).
    // The path runs from the spawn to spot 2, then to spot 1.
    EXPECT_NE(svg.find("points=\"200.0,226.0 200.0,106.0 320.0,226.0\""), std::string::npos) << svg;

    const std::string unsolved = Levels::RenderBoardSvg(*loaded.value, nullptr, "plain");
    EXPECT_EQ(unsolved.find("<polyline"), std::string::npos);
}

} // namespace
