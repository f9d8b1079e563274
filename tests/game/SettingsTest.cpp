// The settings through the real screens: sound, vibration (the device buzzes on a tap taken and a
// fight won or lost only while it is on), reduced motion (the closing shot is short), and the reset
// of progress, which asks first.
#include "engine/core/Runtime.h"
#include "engine/services/Vibration.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameEntity.h"
#include "game/GameState.h"
#include "game/level/LevelHapticsPM.h"
#include "game/settings/PlayerOptions.h"
#include "levels/Solver.h"
#include "support/PlaySession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Host::ScreenButton;
using TestSupport::PlaySession;

// Catches the buzzes in a list in place of the device. The sink is set through a static call and
// outlives a single test, so it is put in before each test and taken out after it.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Vibration::SetSink([this](int milliseconds) { buzzes.push_back(milliseconds); });
    }
    // The sink holds `this`, so it must be removed before the fixture is destroyed, or a later
    // buzz would write to a list that is gone.
    void TearDown() override { Engine::Vibration::SetSink(nullptr); }

    std::vector<int> buzzes;
};

TEST_F(Settings, VibrationBuzzesOnATapTakenAndEachFightEndOnlyWhileOn) {
    using Haptics = Game::LevelHapticsPM;
    PlaySession play;
    play.Press(ScreenButton::Start);
    play.Fight(1);
    // One tap and one won fight give exactly two buzzes, the tap's first.
    EXPECT_EQ(buzzes, (std::vector<int>{Haptics::TapMilliseconds, Haptics::WonMilliseconds}));
    EXPECT_EQ(play.Stored("PlayerOptions"), "") << "nothing is written before a setting changes";
    play.Fight(2);
    ASSERT_EQ(play.Session().Phase(), Game::GameState::WIN);
    play.Press(ScreenButton::Continue);

    // Off from the settings of the start screen: the next level plays without a buzz.
    play.Press(ScreenButton::Settings);
    play.Press(ScreenButton::Vibration);
    EXPECT_EQ(play.Text("VibrationButton"), "VIBRATION: OFF");
    // Both options are written together, so changing one also stores the current value of the
    // other.
    EXPECT_EQ(play.Stored("PlayerOptions"), R"({"vibration":false,"reducedMotion":false})");
    play.Press(ScreenButton::Back);
    // Drops the buzzes of the first level, so whatever is in the list at the end came after
    // vibration was switched off.
    buzzes.clear();
    play.Press(ScreenButton::Start);
    for (const int spot : Levels::Solve(play.Session().CurrentLevel()).order)
        play.Fight(spot);
    EXPECT_EQ(buzzes, std::vector<int>{});
}

TEST_F(Settings, SoundAndReducedMotionAreSwitchedAndKept) {
    PlaySession play;
    play.Press(ScreenButton::Settings);
    EXPECT_EQ(play.Text("SoundSettingButton"), "SOUND: ON");
    play.Press(ScreenButton::SoundSetting);
    EXPECT_EQ(play.Text("SoundSettingButton"), "SOUND: OFF");
    // The sound setting has its own key and is not part of "PlayerOptions", which holds only the
    // other two.
    EXPECT_EQ(play.Stored("SoundMuted"), "1") << "the same switch as the sound button";
    play.Press(ScreenButton::ReducedMotion);
    EXPECT_EQ(play.Stored("PlayerOptions"), R"({"vibration":true,"reducedMotion":true})");
    play.Press(ScreenButton::Back);
    EXPECT_TRUE(play.Shown(ScreenButton::Start));

    // A won level closes in on its last fight in a second, not five.
    play.Press(ScreenButton::Start);
    for (const int spot : Levels::Solve(play.Session().CurrentLevel()).order)
        play.Fight(spot);
    ASSERT_EQ(play.Session().Phase(), Game::GameState::WIN);
    // The length of the shot is measured indirectly: no tween may still be running when the last
    // Fight returns.
    EXPECT_EQ(play.Session().Runtime().tweens.ActiveCount(), 0u) << "the shot is over";
}

TEST_F(Settings, ResetAsksFirstThenForgetsEveryWinAndStartsFromTheFirstLevel) {
    PlaySession::Options options;
    // Index 7 with wins 0 to 6 is a player who has won seven levels and stands at "LEVEL 8".
    options.levelIndex = 7;
    options.stored = {
        {"LevelRecord", R"({"cleared":[0,1,2,3,4,5,6],"lastDailyWon":"2027-01-01","dailyStreak":4})"}};
    PlaySession play(options);
    EXPECT_EQ(play.Text("LevelText"), "LEVEL 8");
    play.Press(ScreenButton::Settings);
    play.Press(ScreenButton::ResetProgress);
    EXPECT_FALSE(play.Shown(ScreenButton::ResetProgress)) << "asked first";
    // Back answers the question with no and stays in the settings, which is why the reset button
    // can be pressed again two lines on.
    play.Press(ScreenButton::Back); // keep
    EXPECT_EQ(play.Stored("GameProfile"), R"({"levelIndex":7})");
    play.Press(ScreenButton::ResetProgress);
    play.Press(ScreenButton::Confirm);
    EXPECT_TRUE(play.Shown(ScreenButton::Start));
    EXPECT_EQ(play.Text("LevelText"), "LEVEL 1");
    EXPECT_EQ(play.Stored("GameProfile"), R"({"levelIndex":0})");
    // The daily win and its streak are forgotten too; their keys are left out of the text when
    // there is no last daily win.
    EXPECT_EQ(play.Stored("LevelRecord"), R"({"cleared":[]})");
    const auto names = play.EventNames();
    // `size() - 2` is unsigned and would wrap round to a huge index with fewer than two events, so
    // the size is asserted first.
    ASSERT_GE(names.size(), 2u);
    // The order matters: the reset is reported first, and then the first level starts anew.
    EXPECT_EQ(names[names.size() - 2], "progress_reset");
    EXPECT_EQ(names.back(), "level_start");
}

} // namespace
