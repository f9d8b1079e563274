#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/GridLevel.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Host::GameSession;
using Host::ScreenButton;

bool Logged(const GameSession& session, const std::string& line) {
    const auto& lines = session.LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A generated board of 10,000 spots plays like a small one: it loads, the game starts, the tapped
// neighbour is fought and won, and the board is torn down; the whole run stays within normal suite
// time. The time taken is printed for the record, not asserted.
TEST(LargeBoardTest, TenThousandSpotsPlayThroughAFight) {
    const auto startTime = std::chrono::steady_clock::now();
    const std::filesystem::path level =
        TestSupport::WriteGridLevel(TestSupport::TempPath("spotfight_grid.json"), 100);
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.pack.levelOverrides = {level};
    auto pack = Content::LoadPack(options.contentDir, options.pack);
    ASSERT_TRUE(pack.Ok());
    {
        GameSession session(std::move(pack.value), options, std::make_unique<Engine::MemoryKeyValueStore>());
        session.Start();
        ASSERT_EQ(session.CurrentLevel().locationSpots.size(), 10000u);
        std::string error;
        Host::SessionProbe probe(session);
        ASSERT_TRUE(probe.Press(ScreenButton::Start, error)) << error;
        session.Step(60);
        ASSERT_TRUE(probe.TapSpot(1, error)) << error;
        EXPECT_TRUE(Logged(session, "info: Location spot with id 1 was set as a target"));
        session.Wait(3.0);
        EXPECT_TRUE(Logged(session, "info: Player wins wight"));
        EXPECT_TRUE(Logged(session, "info: Player hp: 15"));
        session.Stop();
    }
    std::filesystem::remove(level);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    std::printf("10,000-spot board: load, PLAY, a fight and teardown in %.2f s\n", seconds);
}

} // namespace
