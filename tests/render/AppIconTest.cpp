// The game's icon as the package and the window get it: drawn from the pack's art, smooth when small,
// a rounded square with transparent corners; and the maskable one, the whole square with the
// fighters inside its safe circle.
#include "host/icon/AppIcon.h"
#include "host/PackFont.h"
#include "render/OffscreenGl.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <utility>

namespace {

using Host::AppIcon;

struct Rgba {
    int r, g, b, a;
};

Rgba At(const Render::Screenshot& picture, int x, int y) {
    const std::uint32_t c = picture.At(x, y);
    return {static_cast<int>(c >> 24), static_cast<int>(c >> 16 & 255), static_cast<int>(c >> 8 & 255),
            static_cast<int>(c & 255)};
}

// Pixels where one channel clearly leads: the fighter's blue body, the enemy's red one.
int CountLeading(const Render::Screenshot& picture, int channel) {
    int count = 0;
    for (int y = 0; y < picture.size.y; ++y)
        for (int x = 0; x < picture.size.x; ++x) {
            const Rgba c = At(picture, x, y);
            const int v[3] = {c.r, c.g, c.b};
            count += c.a == 255 && v[channel] > 120 && v[channel] > 2 * v[(channel + 1) % 3] &&
                     v[channel] > 2 * v[(channel + 2) % 3];
        }
    return count;
}

TEST(AppIcon, TheFighterAndAnEnemyOnARoundedSquareAtEverySize) {
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        SPOTFIGHT_OPEN_OFFSCREEN(window, AppIcon::RenderSize(size));
        Render::Screenshot icon;
        std::string error;
        ASSERT_TRUE(
            AppIcon::Draw(SPOTFIGHT_CONTENT_DIR, Host::PackFont(SPOTFIGHT_CONTENT_DIR), size, icon, error))
            << error;
        ASSERT_EQ(icon.size, glm::ivec2(size));
        for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(size - 1, 0), glm::ivec2(0, size - 1),
                                        glm::ivec2(size - 1, size - 1)})
            EXPECT_EQ(At(icon, corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
        EXPECT_EQ(At(icon, size / 2, size / 2).a, 255);
        // Under the margin at the top, the pack's sky.
        const Rgba sky = At(icon, size / 2, size / 12);
        EXPECT_EQ(sky.a, 255);
        EXPECT_GT(sky.b, sky.r + 60);
        EXPECT_GT(CountLeading(icon, 2), size * size / 50) << "the player's blue fighter";
        EXPECT_GT(CountLeading(icon, 0), size * size / 50) << "the red enemy";
    }
}

// Pixels of the fighters (blue and red) inside and outside the circle of `share` of the side.
std::pair<int, int> FightersInAndOut(const Render::Screenshot& picture, float share) {
    std::pair<int, int> counts{0, 0};
    const glm::vec2 centre = glm::vec2(picture.size) * 0.5f;
    const float radius = share * 0.5f * static_cast<float>(picture.size.x);
    for (int y = 0; y < picture.size.y; ++y)
        for (int x = 0; x < picture.size.x; ++x) {
            const Rgba c = At(picture, x, y);
            const bool blue = c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g;
            const bool red = c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
            if (!blue && !red)
                continue;
            const bool inside = glm::length(glm::vec2(x, y) + 0.5f - centre) <= radius;
            ++(inside ? counts.first : counts.second);
        }
    return counts;
}

TEST(AppIcon, AMaskableIconFillsTheSquareWithTheFightersInsideItsSafeCircle) {
    constexpr int size = 128;
    SPOTFIGHT_OPEN_OFFSCREEN(window, AppIcon::RenderSize(size));
    Render::Screenshot icon;
    std::string error;
    ASSERT_TRUE(AppIcon::Draw(SPOTFIGHT_CONTENT_DIR, Host::PackFont(SPOTFIGHT_CONTENT_DIR), size, icon, error,
                              AppIcon::Shape::Maskable))
        << error;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ(At(icon, x, y).a, 255) << x << "," << y;
    const auto [inside, outside] = FightersInAndOut(icon, AppIcon::kSafeCircleShare);
    EXPECT_GT(inside, size * size / 40) << "the fighters show";
    EXPECT_EQ(outside, 0) << "no fighter outside the safe circle";
}

TEST(AppIcon, ReducingWeighsColoursByTheirCover) {
    // One opaque red pixel among three transparent black ones: still red, a quarter covered.
    Render::Screenshot picture;
    picture.size = {2, 2};
    picture.rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Render::Screenshot reduced = AppIcon::Reduce(picture, 2);
    ASSERT_EQ(reduced.size, glm::ivec2(1));
    EXPECT_EQ(reduced.At(0, 0), 0xff000040u);
}

TEST(AppIcon, ASizeOutOfRangeOrABrokenPackIsRefusedWithTheReason) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, AppIcon::RenderSize(16));
    Render::Screenshot icon;
    std::string error;
    EXPECT_FALSE(AppIcon::Draw(SPOTFIGHT_CONTENT_DIR, {}, 8, icon, error));
    EXPECT_NE(error.find("16 to 1024 pixels wide, not 8"), std::string::npos) << error;
    EXPECT_FALSE(AppIcon::Draw(SPOTFIGHT_TEST_DATA_DIR "/pack", {}, 16, icon, error));
    EXPECT_NE(error.find("does not load"), std::string::npos) << error;
    EXPECT_NE(error.find("cameraView"), std::string::npos) << error;
}

} // namespace
