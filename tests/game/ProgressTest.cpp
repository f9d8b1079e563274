// Progress a player can see, through the real screens: the record of levels won (kept the frame
// of the win), the map with its count and its replays, the word at the end of the pack, and the
// day's level with its days in a row.
#include "data/LevelInfo.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/store/IKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/GameEntity.h"
#include "game/GameState.h"
#include "game/progress/CalendarDay.h"
#include "game/progress/DailyLevel.h"
#include "game/progress/LevelRecord.h"
#include "levels/Solver.h"
#include "support/PlaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Game::GameState;
using Host::ScreenButton;
using TestSupport::PlaySession;

// Wins the level on the board by the solver's order, one frame at a time after the last tap until
// the phase is WIN; returns the stored record as it was in that very frame.
std::string WinAndReadRecordAtTheWin(PlaySession& play) {
    // The order is worked out from the level now on the board, so the helper fits whichever level
    // the session has reached. It must hold at least one spot, as `order.back()` is read below.
    const std::vector<int> order = Levels::Solve(play.Session().CurrentLevel()).order;
    // The last spot is left out: it is tapped on its own below, so that the frames up to the win
    // can be stepped singly.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        play.Fight(order[i]);
    play.Tap(order.back());
    // The bound of 600 frames turns a win that never comes into a failed expectation instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && play.Session().Phase() != GameState::WIN; ++frame)
        play.Session().Step(1);
    EXPECT_EQ(play.Session().Phase(), GameState::WIN);
    // No frame is stepped between seeing WIN and this read, so a record written even one frame
    // later would not be in the returned text.
    return play.Stored("LevelRecord");
}

// Writes a level as one "id:HP:neighbour count" text per spot, so that two levels can be compared
// by value. A spot with id 1, 4 HP and two neighbours gives "1:4:2". Positions and the ids of the
// neighbours are not part of the text, so levels that differ in those alone compare equal.
std::vector<std::string> Board(const GameData::LevelInfo& level) {
    std::vector<std::string> spots;
    for (const auto& spot : level.locationSpots)
        spots.push_back(std::to_string(spot->id) + ":" + std::to_string(spot->unitsHP) + ":" +
                        std::to_string(spot->connectedSpotsIds.size()));
    return spots;
}

TEST(Progress, TheMapShowsTheRecordAfterWinningLevelsOneToThreeAndReplaysAWonLevel) {
    PlaySession play;
    // The record holds zero-based indexes while the screens count from one: winning "LEVEL 1" adds
    // 0, so after three wins the list is 0, 1, 2.
    const char* expected[] = {R"({"cleared":[0]})", R"({"cleared":[0,1]})", R"({"cleared":[0,1,2]})"};
    for (const char* record : expected) {
        // Each turn needs the start screen, which the Continue at the end of the turn before leads
        // back to.
        play.Press(ScreenButton::Start);
        EXPECT_EQ(WinAndReadRecordAtTheWin(play), record) << "stored the frame of the win";
        play.Settle();
        play.Press(ScreenButton::Continue);
    }
    play.Press(ScreenButton::Map);
    EXPECT_EQ(play.Text("Count"), "3 / 60 won");
    for (int number = 1; number <= 5; ++number) {
        std::string error;
        // Levels 1 to 3 are won and may be replayed, 4 is the next to play, and 5 is the first
        // that is still closed.
        const bool pressable = number <= 4;
        // Set to null anew for each number, so a cell missing from the map fails the assertion
        // below instead of passing on the cell found before it.
        const Engine::Button* cell = nullptr;
        play.Session().Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
            if (object.Name() == "Level" + std::to_string(number))
                cell = object.GetComponent<Engine::Button>();
        });
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->interactable, pressable) << "level " << number;
    }
    std::string error;
    // The probe is asked directly because a refusal is wanted here: it returns false and puts the
    // reason in `error`.
    EXPECT_FALSE(play.Probe().PressLevel(5, error));
    EXPECT_EQ(error, "level 5 is not won yet and not the next one");

    // A won level played again: its own number on the caption, no change to the level reached.
    play.PressLevel(2);
    EXPECT_EQ(play.Session().Phase(), GameState::ACTION);
    EXPECT_EQ(play.Session().Game()->Mode(), Game::PlayMode::Replay);
    EXPECT_EQ(play.Text("LevelText"), "LEVEL 2");
    // Solved from the session's current level, which by now is the replayed level 2 and not level
    // 4, the one the pack has reached.
    const std::vector<int> order = Levels::Solve(play.Session().CurrentLevel()).order;
    for (const int spot : order)
        play.Fight(spot);
    EXPECT_EQ(play.Text("Title"), "WON!");
    EXPECT_FALSE(play.Shown(ScreenButton::Continue)) << "the pack's win screen is not shown";
    // Index 3 is level 4, reached by the three wins. Winning level 2 again must neither raise it
    // to 4 nor set it back to 2.
    EXPECT_EQ(play.Stored("GameProfile"), R"({"levelIndex":3})");
    play.Press(ScreenButton::Map);
    EXPECT_EQ(play.Session().Game()->Mode(), Game::PlayMode::Pack);
    EXPECT_EQ(play.Session().Phase(), GameState::START);
    play.Press(ScreenButton::Back);
    EXPECT_EQ(play.Text("LevelText"), "LEVEL 4");
    const auto names = play.EventNames();
    // Levels 1, 2, 3 and 4 give one start each. Neither the replay of level 2 nor the return to
    // level 4 afterwards adds a fifth.
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_start"), 4) << "one a level of the pack";
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_complete"), 3) << "a replay is not one";
    // The map was opened once from the start screen and once from the end of the replay.
    EXPECT_EQ(std::count(names.begin(), names.end(), "map_open"), 2);
}

TEST(Progress, TheLastLevelOfThePackSaysThePackIsDoneBeforeTheFirstComesAgain) {
    PlaySession::Options options;
    // A pack of two levels brings its end within two wins, without playing the whole bundled pack.
    for (const char* name : {"level01.json", "level02.json"})
        options.levels.push_back(std::filesystem::path(SPOTFIGHT_CONTENT_DIR) / "levels" / name);
    PlaySession play(options);
    for (int level = 0; level < 2; ++level) {
        play.Press(ScreenButton::Start);
        WinAndReadRecordAtTheWin(play);
        play.Settle();
        // Both sides are booleans, so one line checks both turns: the text must be empty after the
        // first win and filled after the second.
        EXPECT_EQ(!play.Text("PackDone").empty(), level == 1) << "level " << level + 1;
        play.Press(ScreenButton::Continue);
    }
    EXPECT_EQ(play.Text("PackDone"), "") << "gone with the win screen";
    // The caption goes on counting past the end of the pack: after two wins in a pack of two it
    // reads 3, while the count on the map stays at 2 of 2.
    EXPECT_EQ(play.Text("LevelText"), "LEVEL 3");
    play.Press(ScreenButton::Map);
    EXPECT_EQ(play.Text("Count"), "2 / 2 won");
    EXPECT_EQ(play.Text("PackDone"), "Pack done: every level won");
}

TEST(DailyLevel, IsTheSameForOneDateAndAnotherForTheNextDay) {
    const Game::CalendarDay day = *Game::CalendarDay::Parse("2027-01-02");
    const auto first = Game::DailyLevel::Make(day);
    const auto again = Game::DailyLevel::Make(day);
    // `next` is the level of 2026-12-31, two days before the first date, so the step also crosses
    // the end of a year.
    const auto next = Game::DailyLevel::Make(day.Previous().Previous());
    // Make returns something that may be empty, so all three are checked before they are
    // dereferenced below.
    ASSERT_TRUE(first && again && next);
    EXPECT_EQ(Board(*first), Board(*again));
    EXPECT_NE(Board(*first), Board(*next));
    EXPECT_EQ(Levels::Solve(*first).verdict, Levels::Verdict::Winnable);
}

// The day's level reached from the map, won on three days: two in a row, then a day missed.
TEST(DailyLevel, IsPlayedFromTheMapAndCountsTheDaysInARow) {
    struct Day {
        const char* date;
        int streak;
    };
    // Carries the stored record from one day's session to the next. Each turn opens a new
    // PlaySession, so the streak can only go on through this text.
    std::string record;
    // 3 January follows 2 January, so the streak grows to 2. 4 January is skipped, so the win on
    // the 5th starts again at 1.
    for (const Day day : {Day{"2027-01-02", 1}, Day{"2027-01-03", 2}, Day{"2027-01-05", 1}}) {
        PlaySession::Options options;
        options.today = day.date;
        // On the first day nothing is stored, which also covers a player who has no record yet.
        if (!record.empty())
            options.stored = {{"LevelRecord", record}};
        PlaySession play(options);
        play.Press(ScreenButton::Map);
        play.Press(ScreenButton::Daily);
        EXPECT_EQ(play.Text("DailyCaption"), std::string("DAILY ") + day.date);
        // The board in play is compared with one made afresh from the same date, which shows that
        // the session took its day from `options.today`.
        EXPECT_EQ(Board(play.Session().CurrentLevel()),
                  Board(*Game::DailyLevel::Make(*Game::CalendarDay::Parse(day.date))));
        const std::vector<int> order = Levels::Solve(play.Session().CurrentLevel()).order;
        for (const int spot : order)
            play.Fight(spot);
        EXPECT_EQ(play.Text("Title"), "WON!") << day.date;
        EXPECT_EQ(play.Text("Line"), "Daily level: " + std::to_string(day.streak) +
                                         (day.streak == 1 ? " day in a row" : " days in a row"));
        record = play.Stored("LevelRecord");
        // `cleared` stays empty, as a daily win does not count as a win of a pack level. The whole
        // text is compared, so the order of the keys matters too.
        EXPECT_EQ(record, R"({"cleared":[],"lastDailyWon":")" + std::string(day.date) +
                              R"(","dailyStreak":)" + std::to_string(day.streak) + "}");
        EXPECT_EQ(play.EventNames().back(), "daily_complete");
        EXPECT_EQ(play.Stored("GameProfile"), R"({"levelIndex":0})") << "the pack's level stays";
    }
}

TEST(LevelRecord, ReadsWhatItWritesAndTakesBadTextAsAnEmptyRecord) {
    Game::LevelRecord record;
    // 0 and 59 are the first and last indexes of a pack of 60 levels.
    record.cleared = {0, 4, 59};
    // 2028 is a leap year, so 28 and 29 February are neighbours and the two wins make a streak of
    // 2.
    record.WinDaily(*Game::CalendarDay::Parse("2028-02-28"));
    record.WinDaily(*Game::CalendarDay::Parse("2028-02-29"));
    std::string fault;
    const auto read = Game::LevelRecord::FromJson(record.ToJson(), fault);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cleared, record.cleared);
    EXPECT_EQ(read->dailyStreak, 2);
    // On the day after the last win the streak still stands, since that day can yet be won. The
    // 1st of March follows the 29th of February here. One day later a day has been missed and the
    // answer is 0, though the stored `dailyStreak` is still 2.
    EXPECT_EQ(read->StreakOn(*Game::CalendarDay::Parse("2028-03-01")), 2);
    EXPECT_EQ(read->StreakOn(*Game::CalendarDay::Parse("2028-03-02")), 0);
    // An empty text, an array in place of an object, an object cut short and plain words must each
    // be refused as a whole.
    for (const char* bad : {"", "[1]", "{\"cleared\":", "nonsense"}) {
        // Emptied each time, so that the message checked below comes from this text and not from
        // the one before.
        fault.clear();
        EXPECT_FALSE(Game::LevelRecord::FromJson(bad, fault)) << bad;
        EXPECT_FALSE(fault.empty()) << bad;
    }
    // Here the text is a proper object with bad values inside, and only those values are dropped.
    // -1, "x" and 2e9 go and 2 stays. 30 February does not exist, so no last daily win is read,
    // but the record itself is still accepted.
    const auto odd =
        Game::LevelRecord::FromJson(R"({"cleared":[-1,"x",2,2e9],"lastDailyWon":"2027-02-30"})", fault);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->cleared, std::set<int>{2});
    EXPECT_FALSE(odd->lastDailyWon);
}

} // namespace
