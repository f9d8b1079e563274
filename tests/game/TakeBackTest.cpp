// Taking a mistake back through the real screens: restart during play, undo of the last fight
// (won or lost), the rewarded video behind the undos past the free ones, the hint, and a tap made
// while the fighter is busy.
#include "data/LevelInfo.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "game/GameEntity.h"
#include "game/GameState.h"
#include "game/PlayerState.h"
#include "game/aids/TakeBackEntity.h"
#include "game/level/LevelEntity.h"
#include "levels/Solver.h"
#include "support/PlaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Host::ScreenButton;
using TestSupport::PlaySession;

// The index counts from zero, so AtLevel(4) opens the level that analytics reports as 5. Unless a
// test asks for Fill there is no video to show, and undos past the free ones and hints are given
// at once.
PlaySession::Options AtLevel(int index, Engine::AdMode ads = Engine::AdMode::NoFill) {
    PlaySession::Options options;
    options.levelIndex = index;
    options.ads = ads;
    return options;
}

// The lines only one of two boards has, marked with the side they are on.
std::vector<std::string> Difference(const std::vector<std::string>& before,
                                    const std::vector<std::string>& after) {
    std::vector<std::string> only;
    // std::set_difference needs both ranges sorted the same way, so this only works on boards
    // whose lines are in ascending order. A line that changed shows up twice in the result, once
    // from each side, and equal boards give an empty list, which is what the tests compare
    // against.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(only));
    for (std::string& line : only)
        line = "before: " + line;
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    for (std::string& line : added)
        only.push_back("after:  " + line);
    return only;
}

// What an undo changes on purpose: the count of free undos on its button.
const std::vector<std::string> kUndoLabel = {"UndoButton/Label"};

// The ids come in the order the solver fights them. The check is an EXPECT because ASSERT macros
// can only be used in functions returning void, so after a wrong verdict the caller still goes on
// with whatever order was found.
std::vector<int> WinningOrder(const GameData::LevelInfo& level) {
    const Levels::SolveResult solved = Levels::Solve(level);
    EXPECT_EQ(solved.verdict, Levels::Verdict::Winnable);
    return solved.order;
}

// The id doubles as the index into locationSpots. An id outside the list, negative ones included
// after the cast, makes at() throw instead of reading past the end.
const GameData::LocationSpotInfo& SpotOf(const GameData::LevelInfo& level, int id) {
    return *level.locationSpots.at(static_cast<std::size_t>(id));
}

// A spot the fighter would lose to after winning `won` of `order`: listed, unvisited, not weaker.
std::optional<int> LosingMove(const GameData::LevelInfo& level, const std::vector<int>& order,
                              std::size_t won) {
    // Every beaten spot adds its hit points to the fighter's, so his strength is the spawn's plus
    // the sum of the spots won: a spawn of 10 that has beaten a 9 stands at 19 and still beats a
    // 15.
    int hp = level.spawnSpot.unitsHP;
    std::set<int> visited{level.spawnSpot.id};
    for (std::size_t i = 0; i < won; ++i) {
        hp += SpotOf(level, order[i]).unitsHP;
        visited.insert(order[i]);
    }
    // The fighter stands on the last spot he won. With no wins that is the spawn record, and the
    // case is needed because won - 1 would wrap around at zero.
    const auto& here = won == 0 ? level.spawnSpot : SpotOf(level, order[won - 1]);
    // Equal hit points count as a loss, hence >= and not >. The spawn and the spots already won
    // are in the visited set, so stepping back never counts as a losing move. With no match the
    // caller moves on to the next level.
    for (const int id : here.connectedSpotsIds)
        if (!visited.contains(id) && level.IsEnemySpotAt(id) && SpotOf(level, id).unitsHP >= hp)
            return id;
    return std::nullopt;
}

// Each round takes a snapshot, fights, undoes and compares, then wins the same fight again so that
// the next round starts one fight deeper. In the third round two earlier fights must survive the
// undo untouched.
TEST(TakeBack, UndoOfAWonFightPutsTheBoardBackExactly) {
    PlaySession play(AtLevel(4));
    const GameData::LevelInfo& level = play.Session().CurrentLevel();
    const std::vector<int> order = WinningOrder(level);
    // The loop below reads order[0] to order[2], so a shorter solution has to stop the test here.
    ASSERT_GE(order.size(), 3u);
    play.Press(ScreenButton::Start);
    play.Settle();
    for (std::size_t fights = 0; fights < 3; ++fights) {
        const std::vector<std::string> before = play.Board(kUndoLabel);
        play.Fight(order[fights]);
        // Without this check an undo that did nothing would pass whenever the fight itself had
        // left the board as it was.
        ASSERT_NE(play.Board(kUndoLabel), before) << "fight " << fights << " changed nothing";
        play.Press(ScreenButton::Undo);
        play.Settle();
        EXPECT_EQ(Difference(before, play.Board(kUndoLabel)), std::vector<std::string>{})
            << "after undoing fight " << fights;
        EXPECT_EQ(play.Session().Player(), Game::PlayerState::WAITING);
        // Played again for real, so the next round undoes a fight further in.
        play.Fight(order[fights]);
    }
    // The three undos have used up the free allowance, and fighting again gives none of it back,
    // so the button now offers a video.
    EXPECT_EQ(play.Session().Game()->TakeBack()->FreeUndosLeft(), 0);
    EXPECT_EQ(play.Text("UndoButton"), "UNDO AD");
    // Nothing about the level's start is reported again by an undo.
    const auto names = play.EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_start"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_undo"), 3);
}

TEST(TakeBack, UndoFromTheDefeatScreenTakesBackTheLosingFight) {
    // The first bundled level with a fight that loses two fights in.
    for (int index = 0; index < 60; ++index) {
        PlaySession play(AtLevel(index));
        const GameData::LevelInfo& level = play.Session().CurrentLevel();
        const std::vector<int> order = WinningOrder(level);
        // At least one fight of the solution is held back so there is something left to win after
        // the undo: a solution of one fight gives 0, of two gives 1, and of three or more gives 2.
        const std::size_t won = std::min<std::size_t>(2, order.size() - 1);
        const auto losing = LosingMove(level, order, won);
        if (!losing)
            continue;
        play.Press(ScreenButton::Start);
        for (std::size_t i = 0; i < won; ++i)
            play.Fight(order[i]);
        // Taken after the won fights and before the lost one, so the undo must remove only the
        // defeat and keep the wins.
        const std::vector<std::string> before = play.Board(kUndoLabel);
        play.Fight(*losing);
        ASSERT_EQ(play.Session().Phase(), Game::GameState::GAMEOVER);
        ASSERT_TRUE(play.Shown(ScreenButton::Restart));
        play.Press(ScreenButton::Undo);
        play.Settle();
        EXPECT_EQ(play.Session().Phase(), Game::GameState::ACTION);
        EXPECT_FALSE(play.Shown(ScreenButton::Restart));
        EXPECT_EQ(Difference(before, play.Board(kUndoLabel)), std::vector<std::string>{})
            << "level " << index + 1;
        // The rest of the level plays on from there and is won.
        for (std::size_t i = won; i < order.size(); ++i)
            play.Fight(order[i]);
        EXPECT_EQ(play.Session().Phase(), Game::GameState::WIN) << "level " << index + 1;
        return;
    }
    // Reached only when every level was skipped; without it the test would pass having checked
    // nothing.
    FAIL() << "no bundled level has a losing fight two fights in";
}

TEST(TakeBack, UndoWithNothingToTakeBackOrWhileTheFighterRunsChangesNothing) {
    PlaySession play(AtLevel(4));
    const std::vector<int> order = WinningOrder(play.Session().CurrentLevel());
    play.Press(ScreenButton::Start);
    play.Settle();
    // A refused undo writes its reason into the message, so that line is left out of both
    // snapshots and everything else has to stay equal.
    const std::vector<std::string> start = play.Board({"TakeBackControls/Message"});
    play.Press(ScreenButton::Undo);
    EXPECT_EQ(play.Text("Message"), "Nothing to take back yet");
    play.Settle();
    EXPECT_EQ(Difference(start, play.Board({"TakeBackControls/Message"})), std::vector<std::string>{});
    EXPECT_TRUE(play.Logged("Location spot with id") == false);
    play.Tap(order[0]);
    // Tap does not wait for the fight as Fight does, so this press lands while the fighter is
    // still on his way.
    play.Press(ScreenButton::Undo); // while running
    EXPECT_EQ(play.Text("Message"), "Wait until the fight is over");
    play.Settle();
    // Neither refused press may cost a free undo, and the second must not stop the fight under
    // way, which still ends as one win.
    EXPECT_EQ(play.Session().Game()->TakeBack()->FreeUndosLeft(), Game::TakeBackEntity::FreeUndosPerLevel);
    EXPECT_EQ(play.Session().Game()->CurrentLevel()->FightsWon().size(), 1u);
}

TEST(TakeBack, RestartDuringPlayGoesStraightBackToTheBoardAndReportsTheRestart) {
    PlaySession play(AtLevel(4));
    const std::vector<int> order = WinningOrder(play.Session().CurrentLevel());
    play.Press(ScreenButton::Start);
    play.Settle();
    const std::vector<std::string> fresh = play.Board({"Tutorial"});
    play.Fight(order[0]);
    play.Fight(order[1]);
    // Drops the events of the first start and the two fights, so the exact list checked below
    // holds only what the restart sends.
    play.Session().Analytics().ClearSentEvents();
    play.Press(ScreenButton::RestartLevel);
    EXPECT_EQ(play.Session().Phase(), Game::GameState::ACTION) << "no start screen in between";
    EXPECT_FALSE(play.Shown(ScreenButton::Start));
    play.Settle();
    EXPECT_EQ(play.Board({"Tutorial"}), fresh);
    // The order matters: the restart is reported before the new start of the same level.
    EXPECT_EQ(play.EventNames(), (std::vector<std::string>{"level_restart", "level_start"}));
    for (const auto& event : play.Session().Analytics().SentEvents())
        EXPECT_EQ(std::get<int>(event.parameters.at("level")), 5) << event.name;
    // The saved index stays zero-based, 4 here against the 5 in the events, and a restart must not
    // move it.
    EXPECT_EQ(play.Stored("GameProfile"), R"({"levelIndex":4})");
    // The board takes taps at once.
    play.Fight(order[0]);
    // One win and not three: the two fights before the restart are forgotten.
    EXPECT_EQ(play.Session().Game()->CurrentLevel()->FightsWon().size(), 1u);
}

// Past the free undos each undo waits for a rewarded video; with none to show it is simply given.
TEST(TakeBack, UndosPastTheFreeOnesComeWithARewardedVideoOrFreeWithoutOne) {
    for (const Engine::AdMode ads : {Engine::AdMode::Fill, Engine::AdMode::NoFill}) {
        const bool fill = ads == Engine::AdMode::Fill;
        PlaySession play(AtLevel(4, ads));
        const std::vector<int> order = WinningOrder(play.Session().CurrentLevel());
        play.Press(ScreenButton::Start);
        play.Settle();
        // The same first fight serves every round because each undo returns the board to the
        // start. This spends exactly the free allowance, and no video may have been requested up
        // to then.
        for (int i = 0; i < Game::TakeBackEntity::FreeUndosPerLevel; ++i) {
            play.Fight(order[0]);
            play.Press(ScreenButton::Undo);
            play.Settle();
        }
        EXPECT_FALSE(play.Logged("placement: undo"));
        play.Fight(order[0]);
        play.Press(ScreenButton::Undo);
        EXPECT_TRUE(play.Logged(Engine::Format("Ad show request. Type: REWARDED, placement: undo, result: {}",
                                               fill ? "True" : "False")));
        // With a video on offer the fight stays won until the video is over, so 1 is still counted
        // right after the press. With none to show the undo happens within the press and the count
        // is already 0.
        EXPECT_EQ(play.Session().Game()->CurrentLevel()->FightsWon().size(), fill ? 1u : 0u)
            << "a video to watch first";
        play.Settle();
        play.Settle();
        EXPECT_EQ(play.Session().Game()->CurrentLevel()->FightsWon().size(), 0u);
        // Both ways end with the fight taken back, so only the "how" value tells a watched video
        // from an undo given without one.
        const auto& last = play.Session().Analytics().SentEvents().back();
        EXPECT_EQ(last.name, "level_undo");
        EXPECT_EQ(std::get<std::string>(last.parameters.at("how")), fill ? "rewarded" : "no_video");
    }
}

// From the start of every bundled level the hint pulses a spot the fighter can reach and beats,
// and the fight it names is won when tapped.
TEST(Hint, PointsAtAWinningFightFromTheStartOfEveryBundledLevel) {
    for (int index = 0; index < 60; ++index) {
        PlaySession play(AtLevel(index));
        const GameData::LevelInfo& level = play.Session().CurrentLevel();
        play.Press(ScreenButton::Start);
        play.Settle();
        const Game::LevelEntity& board = *play.Session().Game()->CurrentLevel();
        // Sizes at rest, taken before the hint. A spot without an object gets 0 so that the
        // indices stay in step with locationSpots.
        std::vector<float> scales;
        for (const auto& spot : level.locationSpots)
            scales.push_back(board.SpotObject(spot.get())
                                 ? board.SpotObject(spot.get())->GetTransform().LocalScale().x
                                 : 0.0f);
        play.Press(ScreenButton::Hint);
        const std::string message = play.Text("Message");
        // rfind with position 0 matches only at the very start, so this is a prefix test. It stops
        // the test if the hint answered with anything other than a fight.
        ASSERT_EQ(message.rfind("Fight the ", 0), 0u) << "level " << index + 1 << ": " << message;
        play.Session().Step(10);
        std::vector<const GameData::LocationSpotInfo*> pulsing;
        // Ten frames into the pulse a spot counts as pulsing when it is more than 5% larger than
        // at rest, so a spot at scale 1 has to pass 1.05. Exactly one may do so.
        for (std::size_t i = 0; i < level.locationSpots.size(); ++i)
            if (const auto* object = board.SpotObject(level.locationSpots[i].get()))
                if (object->GetTransform().LocalScale().x > scales[i] * 1.05f)
                    pulsing.push_back(level.locationSpots[i].get());
        ASSERT_EQ(pulsing.size(), 1u) << "level " << index + 1;
        const GameData::LocationSpotInfo* pulsed = pulsing.front();
        EXPECT_TRUE(level.spawnSpot.Lists(pulsed->id)) << "level " << index + 1;
        EXPECT_LT(pulsed->unitsHP, level.spawnSpot.unitsHP) << "level " << index + 1;
        EXPECT_EQ(message, Engine::Format("Fight the {} next", pulsed->unitsHP));
        play.Fight(pulsed->id);
        // Log texts are matched as the game writes them, so the spelling here has to stay the same
        // as in the game's messages.
        EXPECT_TRUE(play.Logged("Player wins wight")) << "level " << index + 1;
        EXPECT_FALSE(play.Logged("Player looses fight")) << "level " << index + 1;
    }
}

TEST(Hint, WithNoWinLeftSaysSoAndPointsAtUndoWithoutAVideo) {
    // Spawn 10 joined to 9 and 2: after the 9 first the 15 is still beaten, but the 2 is out of reach.
    PlaySession::Options options;
    // Videos are available, so the missing hint request further down shows that a dead end is
    // reported without one, not that there was none to show.
    options.ads = Engine::AdMode::Fill;
    options.levels = {std::filesystem::path(SPOTFIGHT_SOURCE_DIR) / "tests/game/fixtures/dead_end.json"};
    PlaySession play(options);
    play.Press(ScreenButton::Start);
    play.Fight(1);
    play.Press(ScreenButton::Hint);
    EXPECT_EQ(play.Text("Message"), "No win is left from here: UNDO takes the last fight back");
    EXPECT_FALSE(play.Logged("placement: hint"));
    play.Press(ScreenButton::Undo);
    play.Settle();
    play.Press(ScreenButton::Hint);
    EXPECT_TRUE(play.Logged("Ad show request. Type: REWARDED, placement: hint, result: True"));
    EXPECT_EQ(play.Text("Message"), "") << "nothing before the video is watched";
    // Steps one frame at a time until the message appears. The limit of 600 frames keeps a video
    // that never ends from hanging the test; the checks below then fail instead.
    for (int frame = 0; frame < 600 && play.Text("Message").empty(); ++frame)
        play.Session().Step(1);
    EXPECT_TRUE(play.Logged("Ad watch. Type: REWARDED, placement: hint, result: True"));
    EXPECT_EQ(play.Text("Message"), "Fight the 2 next");
}

// A tap made while the fighter runs or fights is played when it waits again, if it is still a
// move the rules take.
TEST(BusyTap, IsKeptAndPlayedOnceTheFighterIsFreeWhenStillAMove) {
    // `first` is the spot tapped while the fighter is free, `kept` the one tapped while he runs,
    // and `played` tells whether the second tap should become a move of its own.
    struct Case {
        const char* name;
        int first;
        int kept;
        bool played;
    };
    // Level 1 of the pack: spawn - 1 (6) - 2 (12).
    for (const Case c : {Case{"the next spot", 1, 2, true}, Case{"the spot being fought", 1, 1, false}}) {
        PlaySession play;
        play.Press(ScreenButton::Start);
        play.Tap(c.first);
        play.Session().Step(30);
        play.Tap(c.kept); // while running
        // Removes the target line of the first tap. In the second case both taps name spot 1, so
        // that line would otherwise be taken for the kept tap being played.
        play.Session().ClearLog();
        play.Settle();
        EXPECT_EQ(play.Logged(Engine::Format("Location spot with id {} was set as a target", c.kept)),
                  c.played)
            << c.name;
        // The kept move starts a fight of its own, which needs time to finish before the wins are
        // counted: 2 when it was played, 1 when it was dropped.
        play.Settle();
        EXPECT_EQ(play.Session().Game()->CurrentLevel()->FightsWon().size(), c.played ? 2u : 1u) << c.name;
    }
}

} // namespace
