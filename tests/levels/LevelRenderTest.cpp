#include "content/LevelParser.h"
#include "levels/BoardSvg.h"
#include "levels/Solver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// Hit points of up to three digits are written at the full size; longer ones shrink and are held to
// the width the spot's circle (radius 20) leaves them.
TEST(LevelRender, HitPointsOfAnyLengthFitInsideTheirSpot) {
    const auto loaded = Content::ParseLevelText(
        R"({"spotsXSize": 3, "spotsYSize": 1,
            "spawnSpot": {"id": 0, "unitsHP": 999, "position": [0, 0, 0], "connectedSpotsIds": [1]},
            "locationSpots": [
              {"id": 0, "unitsHP": 999, "position": [0, 0, 0], "connectedSpotsIds": [1]},
              {"id": 1, "unitsHP": 12345, "position": [3, 0, 0], "connectedSpotsIds": [2]},
              {"id": 2, "unitsHP": 2000000000, "position": [6, 0, 0], "connectedSpotsIds": [1]}]})",
        "long.json");
    ASSERT_TRUE(loaded.Ok());
    const std::string svg = Levels::RenderBoardSvg(*loaded.value, nullptr, "long");
    const auto widthOf = [&svg](const std::string& digits) {
        const std::size_t end = svg.find(">" + digits + "</text>");
        const std::size_t start = svg.rfind("<text", end);
        const std::string tag = svg.substr(start, end - start);
        const auto number = [&tag](const std::string& key) {
            const std::size_t at = tag.find(key + "=\"");
            return at == std::string::npos ? -1.0 : std::stod(tag.substr(at + key.size() + 2));
        };
        const double size = number("font-size");
        const double length = number("textLength");
        return std::pair{size, length};
    };
    EXPECT_EQ(widthOf("999"), (std::pair{14.0, -1.0})) << "three digits keep the full size, unsqueezed";
    for (const std::string digits : {"12345", "2000000000"}) {
        const auto [size, length] = widthOf(digits);
        EXPECT_LT(size, 14.0) << digits;
        EXPECT_GT(length, 0.0) << digits;
        EXPECT_LE(length, 32.0) << digits;
    }
}

} // namespace
