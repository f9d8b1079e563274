/*
 * Plays the game from outside, as a user would: level files go into a temporary folder, a
 * GameSession opens them, and SessionProbe presses buttons and taps spots while Step and Wait move
 * the clock. What happened is then read from the log, the live scene objects, the key-value store
 * and the sent analytics events. The fixture holds the one session a test works on, and Open has
 * to come before the other session helpers because they dereference it. Opening and starting are
 * separable, so a test can prepare the store or a listener before the first level is built.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameEntity.h"
#include "game/GameProfile.h"
#include "game/GameState.h"
#include "game/PlayerState.h"
#include "game/enemy/EnemyView.h"
#include "game/hpinfo/HpInfoView.h"
#include "game/player/PlayerView.h"
#include "host/GameSession.h"
#include "host/script/ScriptParser.h"
#include "host/script/ScriptRunner.h"
#include "host/script/SessionProbe.h"
#include "support/TempPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Host::GameSession;
using Host::ScreenButton;
using ::testing::ElementsAreArray;

// StepUntilLogged adds this for each frame it steps, which keeps its limit in seconds of session
// time.
constexpr double kFrame = GameSession::kFrameSeconds;

// A chain spawn (10) - 6 - 12: both fights are won.
constexpr const char* kShortLevel = R"({
  "spotsXSize": 1, "spotsYSize": 3,
  "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
  "locationSpots": [
    {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
    {"id": 1, "unitsHP": 6, "position": [0, 0, 0], "connectedSpotsIds": [0, 2]},
    {"id": 2, "unitsHP": 12, "position": [0, 0, 3], "connectedSpotsIds": [1]}
  ]
})";

// Spawn (5) against an enemy of 5: equal hit points lose.
constexpr const char* kEqualLevel = R"({
  "spotsXSize": 1, "spotsYSize": 2,
  "spawnSpot": {"id": 0, "unitsHP": 5, "position": [0, 0, -1.5], "connectedSpotsIds": [1]},
  "locationSpots": [
    {"id": 0, "unitsHP": 5, "position": [0, 0, -1.5], "connectedSpotsIds": [1]},
    {"id": 1, "unitsHP": 5, "position": [0, 0, 1.5], "connectedSpotsIds": [0]}
  ]
})";

// Owns the temporary folder and the session played from it. Both level files are written for each
// test, and Open picks which of them are played and in what order.
class PlayFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not write into each
        // other's folder.
        dir = TestSupport::TempPath("spotfight_playflow_" +
                                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Write("short.json", kShortLevel);
        Write("equal.json", kEqualLevel);
    }
    void TearDown() override {
        // The session goes first, so that it no longer exists when the folder its level files came
        // from is removed.
        session.reset();
        // With an error code passed in, remove_all reports a failure there instead of throwing out
        // of TearDown, so a folder that cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void Write(const std::string& name, const char* text) {
        // The stream closes when the function returns, so the text is written out before a session
        // opens the file.
        std::ofstream out(dir / name);
        out << text;
    }
    // Opens (and, unless told otherwise, starts) a session playing these level files.
    void Open(const std::vector<std::string>& levels, bool start = true) {
        Host::SessionOptions options;
        options.contentDir = SPOTFIGHT_CONTENT_DIR;
        // The order given is the playing order: with short.json and equal.json, index 0 plays the
        // first and index 1 the second. A single file is played again at each following index,
        // which the long runs below depend on.
        for (const auto& level : levels)
            options.pack.levelOverrides.push_back(dir / level);
        options.adMode = Engine::AdMode::NoFill;
        std::vector<std::string> errors;
        session = GameSession::Open(options, errors);
        ASSERT_TRUE(session) << ::testing::PrintToString(errors);
        if (start)
            session->Start();
    }
    // A refused press fails the test with the probe's own message. ASSERT_TRUE returns from this
    // helper only, so the test body carries on after the failure is recorded; the same goes for
    // Tap, Open and RunScript.
    void Press(ScreenButton button) {
        std::string error;
        ASSERT_TRUE(Host::SessionProbe(*session).Press(button, error)) << error;
    }
    void Tap(int spot) {
        std::string error;
        ASSERT_TRUE(Host::SessionProbe(*session).TapSpot(spot, error)) << error;
    }
    // Taps the spots in order, each once the fighter has finished the previous fight.
    void PlayThrough(const std::vector<int>& spots) {
        for (int spot : spots) {
            Tap(spot);
            // Has to cover both the walk and the fight, since the next tap is meant for a fighter
            // who is waiting again.
            session->Wait(2.7);
        }
    }

    // Finds objects by the component they carry, whatever their name. The pointers are not owned
    // and hold only as long as the objects live, so ask again after a level has been replaced.
    template <class Component>
    std::vector<Engine::GameObject*> Objects() const {
        std::vector<Engine::GameObject*> found;
        session->Runtime().scene.ForEachLiveObject([&](Engine::GameObject& o) {
            if (o.GetComponent<Component>())
                found.push_back(&o);
        });
        return found;
    }
    // Recognises the level caption by its first characters: rfind with position 0 can match only
    // at the start of the text. Returns an empty string if no text begins that way, and the last
    // one visited if several do.
    std::string Caption() const {
        std::string caption;
        session->Runtime().scene.ForEachLiveObject([&](Engine::GameObject& o) {
            if (auto* text = o.GetComponent<Engine::Text>(); text && text->text.rfind("LEVEL ", 0) == 0)
                caption = text->text;
        });
        return caption;
    }
    // Compares whole lines, so the "info: " prefix has to be given. It sees only what was logged
    // since the last ClearLog.
    bool LogHas(const std::string& line) const {
        for (const auto& l : session->LogLines())
            if (l == line)
                return true;
        return false;
    }
    // Steps one frame at a time until `line` is logged; false after `limit` seconds.
    bool StepUntilLogged(const std::string& line, double limit) {
        // The log is checked before each step, so the session stops on the very frame that wrote
        // the line. A line already in the log returns true without stepping at all, which is why
        // callers clear the log first when an earlier fight has written the same text. The check
        // after the loop covers the last step.
        for (double t = 0; t < limit; t += kFrame) {
            if (LogHas(line))
                return true;
            session->Step(1);
        }
        return LogHas(line);
    }

    // Wins the short level from its start screen and continues to the next.
    void WinAndContinue() {
        // The taps on 1 and 2 fit short.json only, so that level has to be the current one. The
        // frame stepped after Continue gives the next level time to be built.
        Press(ScreenButton::Start);
        PlayThrough({1, 2});
        Press(ScreenButton::Continue);
        session->Step(1);
    }
    // Parse errors fail the test before any command is run. The callback handed to the runner does
    // nothing with the text it receives.
    void RunScript(const std::string& text) {
        const Host::ParsedScript script = Host::ParseScript(text, "script.txt");
        ASSERT_TRUE(script.errors.empty()) << ::testing::PrintToString(script.errors);
        std::string error;
        ASSERT_TRUE(
            Host::ScriptRunner(*session, "script.txt", [](const std::string&) {}).Run(script.commands, error))
            << error;
    }

    std::filesystem::path dir;
    std::unique_ptr<GameSession> session;
};

TEST_F(PlayFlowTest, AWonLevelShowsTheWinScreenAFrameLaterAndContinueBuildsTheNext) {
    Open({"short.json", "equal.json"});
    Press(ScreenButton::Start);
    PlayThrough({1});
    Tap(2);
    // Removes the "OnFightEnd" of the first fight; otherwise the wait below would end at once,
    // before the second fight is over.
    session->ClearLog();
    ASSERT_TRUE(StepUntilLogged("info: OnFightEnd", 3.0));
    EXPECT_FALSE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue)); // the WIN frame
    session->Step(1);
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue));

    session->Wait(1.0);
    Press(ScreenButton::Continue);
    session->Step(1);
    // The index counts from 0 and the caption from 1, so index 1 is shown as LEVEL 2.
    EXPECT_EQ(session->CurrentLevelIndex(), 1);
    EXPECT_EQ(Caption(), "LEVEL 2");
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start));
    EXPECT_FALSE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue));
    // The number of enemies tells the boards apart: equal.json has one spot besides the spawn,
    // short.json has two.
    EXPECT_EQ(Objects<Game::EnemyView>().size(), 1u); // the second level's board
}

TEST_F(PlayFlowTest, ALostFightEndsInGameOverAndRestartRebuildsTheSameLevel) {
    Open({"equal.json"});
    Press(ScreenButton::Start);
    Tap(1);
    session->ClearLog();
    ASSERT_TRUE(StepUntilLogged("info: Player looses fight", 2.0));
    // Fetched while the player is still to be switched off, so that the same object can be checked
    // right after the fight is reported.
    auto players = Objects<Game::PlayerView>();
    ASSERT_EQ(players.size(), 1u);
    ASSERT_TRUE(StepUntilLogged("info: OnFightEnd", 1.0));
    EXPECT_FALSE(players[0]->ActiveSelf()); // inactive right after the fight is reported
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Restart));
    session->Wait(0.5);
    for (auto* label : Objects<Game::HpInfoView>())
        EXPECT_FALSE(label->ActiveInHierarchy()) << label->Name();
    auto enemies = Objects<Game::EnemyView>();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_TRUE(enemies[0]->ActiveSelf());
    auto* animator = enemies[0]->GetComponentInChildren<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Zero or more seconds since the dance was set is taken as the sign that the winning enemy was
    // told to dance.
    EXPECT_GE(animator->SecondsSinceSet(Game::EnemyView::DanceId), 0.0);

    Press(ScreenButton::Restart);
    session->Step(1);
    EXPECT_EQ(session->CurrentLevelIndex(), 0);
    EXPECT_EQ(Caption(), "LEVEL 1");
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start));
    // Looked up afresh, because the restart rebuilt the board and the earlier pointers belong to
    // the one it replaced.
    ASSERT_EQ(Objects<Game::PlayerView>().size(), 1u);
    EXPECT_TRUE(Objects<Game::PlayerView>()[0]->ActiveSelf());
    for (auto* label : Objects<Game::HpInfoView>())
        EXPECT_TRUE(label->ActiveInHierarchy()) << label->Name();
    EXPECT_EQ(Objects<Game::EnemyView>().size(), 1u);
}

TEST_F(PlayFlowTest, TheLogOfAShortLevelLineByLine) {
    Open({"short.json"});
    Press(ScreenButton::Start);
    session->ClearLog();
    PlayThrough({1, 2});
    std::vector<std::string> game;
    // Keeps the lines about the player, the spots and the fights by their beginnings and passes
    // over the rest of the log. "info: On" lets through both "On Fight Start" and "OnFightEnd".
    for (const auto& line : session->LogLines())
        if (line.rfind("info: Player ", 0) == 0 || line.rfind("info: Location", 0) == 0 ||
            line.rfind("info: Unvisited", 0) == 0 || line.rfind("info: On", 0) == 0)
            game.push_back(line);
    // The hit points add up as the spots are won: 10 + 6 = 16, then 16 + 12 = 28. The unvisited
    // count falls from two to 1 and 0 when the player sets off, before the fight is decided. The
    // texts match the log letter for letter, so a change of wording in the game has to be made
    // here too.
    const std::vector<std::string> expected = {
        "info: Location spot with id 1 was set as a target",
        "info: Player Waiting State is OFF",
        "info: Player TRANSITION state is ON",
        "info: Unvisited locations count: 1",
        "info: On Fight Start",
        "info: Player TRANSITION State is OFF",
        "info: Player FIGHTING state is ON",
        "info: Player wins wight",
        "info: OnFightEnd",
        "info: Player FIGHTING State is OFF",
        "info: Player hp: 16",
        "info: Player Waiting State is ON",
        "info: Location spot with id 2 was set as a target",
        "info: Player Waiting State is OFF",
        "info: Player TRANSITION state is ON",
        "info: Unvisited locations count: 0",
        "info: On Fight Start",
        "info: Player TRANSITION State is OFF",
        "info: Player FIGHTING state is ON",
        "info: Player wins wight",
        "info: OnFightEnd",
        "info: Player FIGHTING State is OFF",
        "info: Player hp: 28",
        "info: Player Waiting State is ON",
    };
    EXPECT_THAT(game, ElementsAreArray(expected)) << ::testing::PrintToString(session->LogLines());
}

TEST_F(PlayFlowTest, AHundredLevelsInARowLeaveTheLiveObjectCountFlat) {
    Open({"short.json"});
    // Sceneries cycle every 15 levels (3 sceneries, 5 levels each) and tutorials show on the first
    // three: compare each level's count with the one a full cycle earlier.
    constexpr int kLevels = 100;
    constexpr int kCycle = 15;
    std::vector<std::size_t> counts;
    for (int level = 0; level < kLevels; ++level) {
        ASSERT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start)) << level;
        // Counted at the same point of each level, on its start screen, so that differences come
        // from the level and not from the moment.
        counts.push_back(session->LiveObjectCount());
        Press(ScreenButton::Start);
        PlayThrough({1, 2});
        ASSERT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue)) << level;
        Press(ScreenButton::Continue);
        session->Step(1);
    }
    EXPECT_EQ(session->CurrentLevelIndex(), kLevels);
    // Starts at 18, which is compared with level 3, the first without a tutorial. Comparing 15
    // with 0 would set a level without a hint against one that has it.
    for (int level = kCycle + 3; level < kLevels; ++level)
        EXPECT_EQ(counts[level], counts[level - kCycle]) << level;
}

TEST_F(PlayFlowTest, ReplacedLevelsAreReleasedAndTheGameKeepsNoMoreThanItNeeds) {
    Open({"short.json"});
    // Taken on the first level and compared after each replacement, so even one registration left
    // behind per level would show in the first round.
    const std::size_t registrations = session->Game()->RegistrationCount();
    std::vector<std::weak_ptr<const Game::LevelEntity>> levels;
    for (int level = 0; level < 30; ++level) {
        // Stored as a weak pointer before the level is replaced, so the list can tell whether a
        // level still exists without keeping it alive itself.
        levels.push_back(session->Game()->CurrentLevelHandle());
        WinAndContinue();
        ASSERT_EQ(session->Game()->RegistrationCount(), registrations) << level;
    }
    // Of the thirty levels replaced, only the last is still held (until the next replacement).
    EXPECT_EQ(std::count_if(levels.begin(), levels.end(), [](const auto& l) { return !l.expired(); }), 1);
    EXPECT_FALSE(levels.back().expired());
}

TEST_F(PlayFlowTest, ContinuingAtTheLastLevelIndexStaysThereAndEveryPartShowsTheSameNumber) {
    Open({"short.json"}, false);
    // Written between opening and starting, so the game finds this profile when it starts. The
    // first round moves from 2147483645 to 2147483646, and the second stays there: the caption
    // shows index + 1, which at that index is 2147483647, the largest 32-bit int.
    session->Store().SetString("GameProfile", R"({"levelIndex":2147483645})");
    session->Start();
    for (int round = 0; round < 2; ++round) {
        WinAndContinue();
        EXPECT_EQ(session->CurrentLevelIndex(), 2147483646) << round;
        EXPECT_EQ(Caption(), "LEVEL 2147483647") << round;
        // The newest event is the start of the level just built, and its parameter counts from 1
        // like the caption.
        const auto& sent = session->Analytics().SentEvents();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().name, "level_start");
        EXPECT_EQ(sent.back().parameters, (Engine::AnalyticsParameters{{"level", 2147483647}})) << round;
        const std::string stored = session->Store().GetString("GameProfile").value_or("");
        EXPECT_EQ(stored, R"({"levelIndex":2147483646})");
        // What the game saved, the next start reads back.
        Game::GameProfile profile;
        std::string fault;
        EXPECT_TRUE(profile.FromJson(stored, fault)) << fault;
    }
}

TEST_F(PlayFlowTest, AScriptedPauseFreezesTheGameUntilResume) {
    Open({"short.json"});
    Press(ScreenButton::Start);
    Tap(1);
    const double gameTime = session->Runtime().time.gameTime;
    // Three seconds are longer than the 2.7 that a walk and a fight are given elsewhere, so
    // without the pause the fight would have started. The pause outlasts the script that set it:
    // the second script has to resume.
    RunScript("pause\nwait 3\n");
    EXPECT_EQ(session->Runtime().time.gameTime, gameTime);
    EXPECT_EQ(session->Player(), Game::PlayerState::TRANSITION);
    EXPECT_FALSE(LogHas("info: On Fight Start"));
    RunScript("resume\nwait 3\n");
    EXPECT_TRUE(LogHas("info: Player wins wight"));
}

// At the moment each event is sent: the profile is already saved with the level that starts, and a
// win or loss has already moved the game to its phase.
TEST_F(PlayFlowTest, EachAnalyticsEventIsSentAfterTheSaveAndThePhaseChange) {
    Open({"short.json", "equal.json"}, false);
    std::vector<std::string> seen;
    // The listener runs while the event is being sent, so it sees the store and the phase as they
    // are at that moment. It has to be in place before Start, which already sends the first
    // level_start.
    session->Analytics().SetSentListener([&](const Engine::AnalyticsEventRecord& event) {
        const auto phase = session->Phase();
        seen.push_back(event.name + " " + session->Store().GetString("GameProfile").value_or("(none)") + " " +
                       (phase ? std::to_string(static_cast<int>(*phase)) : "(being built)"));
    });
    session->Start();
    WinAndContinue();
    Press(ScreenButton::Start);
    // The second level is equal.json, where 5 against 5 loses. Its restart sends level_start with
    // the same index, while the win before it left the saved index at 0 until Continue.
    Tap(1);
    session->Wait(2.7);
    Press(ScreenButton::Restart);
    session->Step(1);
    // Phases: START 0, WIN 2, GAMEOVER 3. The first level starts while the game is still being built.
    EXPECT_THAT(seen, ElementsAreArray({
                          R"(level_start {"levelIndex":0} (being built))",
                          R"(level_complete {"levelIndex":0} 2)",
                          R"(level_start {"levelIndex":1} 0)",
                          R"(level_fail {"levelIndex":1} 3)",
                          R"(level_start {"levelIndex":1} 0)",
                      }));
}

} // namespace
