/*
 * Plays the first level to its win on a session that was handed a memory store, moves on to the
 * next level, and then looks for the saved progress in that store. The save path in the options
 * points at a file that must not appear.
 */
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/json/Json.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Host::GameSession;
using Host::ScreenButton;

// A session given its own store (the web build's browser storage) keeps the profile there and only
// there: not in memory of its own, not in the file the options' save path names.
TEST(SessionStoreTest, AnInjectedStoreTakesThePlaceOfTheSaveFile) {
    const std::filesystem::path unused =
        TestSupport::TempPath("spotfight_session_store_" +
                              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".db");
    // A file left by an earlier run would make the last check fail for the wrong reason.
    std::filesystem::remove(unused);
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.savePath = unused;
    options.keepLog = false;
    auto pack = Content::LoadPack(options.contentDir);
    ASSERT_TRUE(pack.Ok());

    auto store = std::make_unique<Engine::MemoryKeyValueStore>();
    // Taken before the move. Moving the pointer leaves the store at the same address, so the
    // reference holds for as long as the session that now owns it.
    const Engine::MemoryKeyValueStore& kept = *store;
    GameSession session(std::move(pack.value), options, std::move(store));
    EXPECT_EQ(&session.Store(), &kept);
    session.Start();
    std::string error;
    ASSERT_TRUE(Host::SessionProbe(session).Press(ScreenButton::Start, error)) << error;
    for (int spot : {1, 2}) {
        ASSERT_TRUE(Host::SessionProbe(session).TapSpot(spot, error)) << error;
        // Three seconds let the run and the fight finish before the next tap.
        session.Wait(3.0);
    }
    ASSERT_TRUE(Host::SessionProbe(session).Press(ScreenButton::Continue, error)) << error;
    session.Step(2);
    EXPECT_EQ(session.CurrentLevelIndex(), 1);
    const auto profile = kept.GetString("GameProfile");
    ASSERT_TRUE(profile.has_value());
    // A profile that does not parse becomes an empty Json, so the comparison fails instead of an
    // empty result being read.
    EXPECT_EQ(Engine::Json::Parse(*profile).value_or(Engine::Json())["levelIndex"], Engine::Json(1));
    // The writes must have been flushed as well as set.
    EXPECT_GT(kept.FlushCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(unused));
}

} // namespace
