// A window or page resized mid-level: the game's screen follows through the frame driver (the call the
// window and the page make), the board is framed anew without stretching, and taps land where the
// spots now are.
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool Logged(const Host::GameSession& session, const std::string& line) {
    const auto& lines = session.LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Resize, ASpotFollowsTheNewScreenAndATapAtItsNewPlaceStillHitsIt) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.width = 360;
    options.height = 640;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    ASSERT_TRUE(session) << (errors.empty() ? "" : errors.front());
    session->Start();
    Host::SessionProbe probe(*session);
    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    session->Wait(0.5);
    const auto before = probe.SpotScreenPoint(1);
    ASSERT_TRUE(before.has_value());

    session->Driver().OnResize({640, 640});
    session->Step(1);
    EXPECT_EQ(session->Runtime().ScreenSize(), glm::ivec2(640, 640));
    const auto after = probe.SpotScreenPoint(1);
    ASSERT_TRUE(after.has_value());
    // The board stays centred across the screen, and the camera frames it in the free area again.
    EXPECT_NEAR(after->x - before->x, 140.0f, 1.0f);
    const Engine::ScreenRect free = session->Runtime().ui.FreeArea({640.0f, 640.0f});
    EXPECT_TRUE(free.Contains(*after)) << after->y << " outside " << free.y << ".." << free.y + free.height;
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);

    session->ClearLog();
    ASSERT_TRUE(probe.TapSpot(1, error)) << error;
    EXPECT_TRUE(Logged(*session, "info: Location spot with id 1 was set as a target"));
}

} // namespace
