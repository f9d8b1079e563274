/*
 * Runs nearly the same script twice on one started session, first without a quit and then with
 * one, and compares the number of dump lines each run hands to its callback.
 */
#include "host/script/ScriptRunner.h"
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/GameComponents.h"
#include "host/GameSession.h"
#include "host/script/ScriptParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The commands after "quit" are not run: not the tap that would fail, not the dump.
TEST(ScriptRunner, QuitEndsTheScript) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.keepLog = false;
    auto pack = Content::LoadPack(options.contentDir);
    ASSERT_TRUE(pack.Ok());
    Host::GameSession session(std::move(pack.value), options,
                              std::make_unique<Engine::MemoryKeyValueStore>());
    session.Start();

    std::size_t lines[2] = {};
    for (const bool quits : {false, true}) {
        const Host::ParsedScript script = Host::ParseScript(
            std::string("dump\n") + (quits ? "quit\n" : "") + "dump\ntap spot 999\n", "q.txt");
        ASSERT_TRUE(script.errors.empty());
        std::size_t& dumped = lines[quits ? 1 : 0];
        Host::ScriptRunner runner(session, "q.txt", [&dumped](const std::string&) { ++dumped; });
        std::string error;
        // Without the quit the run reaches the tap on spot 999 and fails with an error. With it
        // the run returns true and leaves the error empty.
        EXPECT_EQ(runner.Run(script.commands, error), quits) << error;
        EXPECT_EQ(error.empty(), quits) << error;
    }
    // Without this check the comparison below would also hold for two empty dumps, since 0 equals
    // 2 * 0.
    ASSERT_GT(lines[1], 0u);
    EXPECT_EQ(lines[0], 2 * lines[1]) << "one dump before the quit, none after it";
}

} // namespace
