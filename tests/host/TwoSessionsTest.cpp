/*
 * Plays two pairs of levels with bots, first each pair in a session by itself and then both in
 * sessions that take turns, and expects the same results both ways. The solo runs serve as the
 * reference, so no expected log is written down here. What is compared is the game log, the
 * analytics events and the bot's frame count.
 */
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalyticsService.h"
#include "host/GameSession.h"
#include "host/bot/Bot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Host::Bot;
using Host::GameSession;

// Matches the number of level files in each list below, so a bot that wins this many has played
// its whole list.
constexpr int kLevels = 2;

// A session of the bundled pack playing these of its levels in place of the pack's.
std::unique_ptr<GameSession> Open(const std::vector<std::string>& levels) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    for (const auto& level : levels)
        options.pack.levelOverrides.push_back(std::filesystem::path(SPOTFIGHT_CONTENT_DIR) / "levels" /
                                              level);
    std::vector<std::string> errors;
    auto session = GameSession::Open(options, errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e;
    return session;
}

struct Played {
    std::vector<std::string> log;
    std::vector<Engine::AnalyticsEventRecord> analytics;
    Bot::Result result;
};

// Stops the session before reading it, so whatever the stop logs or sends is part of the record in
// the solo and the shared runs alike. The result holds copies that outlive the session.
Played Record(GameSession& session, const Bot& bot) {
    session.Stop();
    return {session.LogLines(), session.Analytics().SentEvents(), bot.Outcome()};
}

Played Alone(const std::vector<std::string>& levels) {
    auto session = Open(levels);
    session->Start();
    Bot bot(*session, kLevels);
    bot.Run();
    return Record(*session, bot);
}

void ExpectSame(const Played& together, const Played& alone, const char* which) {
    EXPECT_TRUE(together.result.error.empty()) << which << ": " << together.result.error;
    EXPECT_EQ(together.result.levelsWon, kLevels) << which;
    EXPECT_EQ(together.result.frames, alone.result.frames) << which;
    EXPECT_EQ(together.log, alone.log) << which;
    EXPECT_EQ(together.analytics, alone.analytics) << which;
}

// Two games in one process, each on its own level, stepped in turn (one bot move, often one frame,
// each): each logs and reports exactly what it does when it has the process to itself.
TEST(TwoSessions, SteppedInTurnOnDifferentLevelsEachLogsAsItDoesAlone) {
    const std::vector<std::string> first{"level04.json", "level05.json"};
    const std::vector<std::string> second{"level21.json", "level22.json"};
    const Played firstAlone = Alone(first);
    const Played secondAlone = Alone(second);
    // If both pairs played alike, a mix-up between the sessions could go unseen.
    ASSERT_NE(firstAlone.log, secondAlone.log) << "the two levels play differently";

    auto a = Open(first);
    auto b = Open(second);
    a->Start();
    b->Start();
    Bot botA(*a, kLevels);
    Bot botB(*b, kLevels);
    // A bot whose Turn has returned false is not asked again, because its flag cuts the && short.
    // If one finishes after 40 turns and the other after 55, the last 15 rounds move the second
    // alone.
    for (bool moreA = true, moreB = true; moreA || moreB;) {
        moreA = moreA && botA.Turn();
        moreB = moreB && botB.Turn();
    }
    ASSERT_FALSE(Engine::Runtime::Exists()) << "with two alive, none is reached outside their calls";
    // The second session stops while the first is still alive, so its closing lines are also
    // compared under shared conditions.
    const Played secondTogether = Record(*b, botB);
    const Played firstTogether = Record(*a, botA);
    ExpectSame(firstTogether, firstAlone, "first");
    ExpectSame(secondTogether, secondAlone, "second");
}

} // namespace
