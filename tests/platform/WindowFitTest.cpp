// Where a shown window goes on a display's usable area, its frame included.
#include "platform/native/WindowFit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Platform::WindowFit;

TEST(WindowFit, ATooBigSizeShrinksKeepingItsShapeAndOneThatFitsStays) {
    const WindowFit::Area laptop{{0, 0}, {1366, 768}};
    const WindowFit::Frame frame{30, 2, 4, 2};
    struct Case {
        glm::ivec2 wanted;
        glm::ivec2 fitted;
    };
    for (const Case& c : {Case{{720, 1280}, {412, 734}}, Case{{2560, 1440}, {1304, 734}},
                          Case{{400, 734}, {400, 734}}, Case{{400, 735}, {399, 734}}}) {
        EXPECT_EQ(WindowFit::Size(c.wanted, laptop, frame), c.fitted) << c.wanted.x << "x" << c.wanted.y;
    }
    // No frame: the whole area is the room.
    EXPECT_EQ(WindowFit::Size({360, 640}, {{0, 0}, {360, 640}}, {}), glm::ivec2(360, 640));
}

TEST(WindowFit, APositionKeepsTheFramedWindowInsideTheAreaAndNoneCentresIt) {
    const WindowFit::Area area{{100, 24}, {1000, 700}};
    const WindowFit::Frame frame{30, 2, 4, 2};
    const glm::ivec2 size{400, 600};
    EXPECT_EQ(WindowFit::Position(std::nullopt, size, area, frame), glm::ivec2(100 + 2 + 298, 24 + 30 + 33));
    EXPECT_EQ(WindowFit::Position(glm::ivec2(300, 80), size, area, frame), glm::ivec2(300, 80));
    // Off every side: back inside, the title bar on the area.
    EXPECT_EQ(WindowFit::Position(glm::ivec2(-500, -500), size, area, frame), glm::ivec2(102, 54));
    EXPECT_EQ(WindowFit::Position(glm::ivec2(5000, 5000), size, area, frame), glm::ivec2(698, 120));
}

} // namespace
