// The one frame driver of window, page and headless runs: what a platform reports becomes the game's
// input, pause, screen size and frames.
#include "host/FrameDriver.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameDriver, SharesBecomeScreenPixelsSuspendPausesAndResizeResizesTheScreen) {
    Engine::Runtime::Settings settings;
    settings.screenWidth = 720;
    settings.screenHeight = 1280;
    Engine::Runtime runtime(settings);
    Host::FrameDriver driver(runtime);
    // A window of any size: a tap at its centre is the game screen's centre.
    driver.OnPointerDown({0.5f, 0.5f});
    driver.OnPointerUp({0.25f, 0.75f});
    EXPECT_TRUE(driver.OnFrame(1.0 / 60.0));
    EXPECT_TRUE(runtime.input.released);
    EXPECT_EQ(runtime.input.position, glm::vec2(180.0f, 960.0f));

    driver.OnResize({640, 640});
    EXPECT_EQ(runtime.ScreenSize(), glm::ivec2(640, 640));
    driver.OnPointerUp({0.5f, 0.25f});
    driver.OnFrame(1.0 / 60.0);
    EXPECT_EQ(runtime.input.position, glm::vec2(320.0f, 160.0f));

    driver.OnSuspend(true);
    EXPECT_TRUE(runtime.ApplicationPaused());
    driver.OnSuspend(false);
    EXPECT_FALSE(runtime.ApplicationPaused());
    EXPECT_FALSE(driver.CloseRequested());
    driver.OnCloseRequested();
    EXPECT_TRUE(driver.CloseRequested());
}

TEST(FrameDriver, AStallAdvancesTheGameByTheLongestStepOnlyAndAStoppedGameWantsNoFrames) {
    Engine::Runtime runtime;
    Host::FrameDriver driver(runtime);
    driver.OnFrame(5.0);
    EXPECT_NEAR(runtime.time.realTime, Host::FrameDriver::kLongestStep, 1e-9);
    driver.SetRunning(false);
    EXPECT_FALSE(driver.OnFrame(1.0 / 60.0));
}

} // namespace
