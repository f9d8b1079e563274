#include "game/level/BoardFraming.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <random>
#include <vector>

namespace {

using Game::BoardFraming;

// The camera looks down at the board from behind and above, as the bundled camera does.
const glm::quat kDownward = glm::angleAxis(glm::radians(59.0f), glm::vec3(1, 0, 0));

std::vector<glm::vec3> Grid(int side, float y) {
    std::vector<glm::vec3> points;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            points.emplace_back(4.0f * x, y, 4.0f * z);
    return points;
}

std::vector<glm::vec3> Scatter(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(spread(random), (i % 3) * 3.6f, spread(random));
    return points;
}

// Framing the outline stands the camera where framing every point does, for boards of every shape
// and for screens of both orientations.
TEST(BoardFramingTest, TheOutlineFramesLikeEveryPoint) {
    std::vector<std::vector<glm::vec3>> boards{Grid(1, 0.0f), Grid(2, 0.0f), Grid(12, 0.0f), Scatter(400, 7),
                                               Scatter(5, 11)};
    std::vector<glm::vec3> twoLayers = Grid(9, 0.0f);
    for (const glm::vec3& p : Grid(9, 3.6f))
        twoLayers.push_back(p);
    boards.push_back(twoLayers);
    // A straight row: every point of a layer on one line.
    boards.push_back({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}});

    const std::vector<std::pair<glm::vec2, Engine::ScreenRect>> screens{{{720, 1280}, {0, 120, 720, 1000}},
                                                                        {{1280, 720}, {0, 0, 1280, 720}}};
    for (std::size_t b = 0; b < boards.size(); ++b) {
        const auto& points = boards[b];
        std::vector<glm::vec3> outline;
        BoardFraming::Outline(points, outline);
        EXPECT_LE(outline.size(), points.size()) << "board " << b;
        const glm::vec3 middle = BoardFraming::Middle(points);
        for (const auto& [screen, area] : screens) {
            const glm::vec3 all = BoardFraming::Fit(points, middle, kDownward, 40.0f, screen, area);
            const glm::vec3 outer = BoardFraming::Fit(outline, middle, kDownward, 40.0f, screen, area);
            EXPECT_NEAR(all.x, outer.x, 1e-3f) << "board " << b;
            EXPECT_NEAR(all.y, outer.y, 1e-3f) << "board " << b;
            EXPECT_NEAR(all.z, outer.z, 1e-3f) << "board " << b;
        }
    }
}

TEST(BoardFramingTest, AGridLayerKeepsOnlyItsCorners) {
    std::vector<glm::vec3> outline;
    BoardFraming::Outline(Grid(100, 0.0f), outline);
    EXPECT_EQ(outline.size(), 4u);
}

} // namespace
