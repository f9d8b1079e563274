// Runs the built spotfight executable the way a person or a script would.
#include "SpotfightProcess.h"
#include "engine/json/Json.h"
#include "support/TempPath.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using E2e::Lines;
using E2e::ReadFile;
using E2e::RunResult;
using E2e::Spotfight;

// Plays whole games through the command line and judges them by what they leave behind: the exit
// code, the printed text, the log, the analytics lines and the save. HeadlessArgs sends those
// files into the test's own directory, AnalyticsEvents reads the events back, and a second
// process, prefs get, reads the save once the game has ended. Scripts and special levels come from
// the fixtures folder, while tests that need a broken pack or an installed game build one from a
// copy of the bundled content.
std::string Fixture(const std::string& name) {
    return std::string(SPOTFIGHT_SOURCE_DIR) + "/tests/e2e/fixtures/" + name;
}

class PlayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Using the test's name keeps tests that run at the same time out of each other's saves
        // and logs.
        dir_ = TestSupport::TempPath(
            "spotfight-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The shared options come first and the test's own are appended. Tests that check the log on
    // standard output cannot use this, as it names a log file.
    std::vector<std::string> HeadlessArgs(const std::vector<std::string>& extra) const {
        std::vector<std::string> args{"play",  "--headless",    "--save",      Path("save.db"),
                                      "--log", Path("log.txt"), "--analytics", Path("analytics.jsonl")};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // One entry per line, in the order written. A line that does not parse becomes a default Json,
    // so it keeps its place in the count and the indexes but matches no event name.
    std::vector<Engine::Json> AnalyticsEvents() const {
        std::vector<Engine::Json> events;
        for (const std::string& line : Lines(ReadFile(Path("analytics.jsonl"))))
            events.push_back(Engine::Json::Parse(line).value_or(Engine::Json()));
        return events;
    }

    fs::path dir_;
};

// The new controls report their events in the same JSON lines, between the level's own, and a
// hint in no-fill mode comes without a video.
TEST_F(PlayCommand, TheMapUndoRestartAndHintAreScriptedAndReported) {
    // The date is fixed so that the outcome cannot depend on the day the test runs.
    const RunResult run = Spotfight(
        HeadlessArgs({"--script", Fixture("take_back.txt"), "--ads", "no-fill", "--date", "2027-01-02"}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> names;
    for (const auto& event : AnalyticsEvents())
        names.push_back(event["event"].AsString());
    // The whole list is compared, so an extra or missing event fails too. The second level_start
    // belongs to the restart.
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "map_open", "level_undo", "level_restart",
                                               "level_start", "level_hint", "level_complete"}));
    const auto events = AnalyticsEvents();
    // Indexes 2 and 5 are the level_undo and level_hint entries of the list above.
    EXPECT_EQ(events[2]["params"], (Engine::Json{{"how", "free"}, {"level", 1}}));
    EXPECT_EQ(events[5]["params"], (Engine::Json{{"how", "no_video"}, {"level", 1}}));
    const RunResult record = Spotfight({"prefs", "get", "LevelRecord", "--save", Path("save.db")});
    // The save counts levels from 0 while the events count from 1, so level 1 is stored as 0.
    EXPECT_EQ(record.out, "{\"cleared\":[0]}\n");
}

// The text has the right form but names a day that February does not have, so checking the pattern
// alone would let it through.
TEST_F(PlayCommand, ABadDateIsBadUsage) {
    const RunResult run = Spotfight(HeadlessArgs({"--autoplay", "--date", "2027-02-30"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("--date must be a date written YYYY-MM-DD, not \"2027-02-30\""), std::string::npos)
        << run.out;
}

// Follows one win through each of its outputs: the log in order, the scene dump, the two events
// and the saved profile.
TEST_F(PlayCommand, ScriptedWinOfTheFirstLevelIsLoggedReportedAndSaved) {
    const RunResult run = Spotfight(HeadlessArgs({"--script", Fixture("win_level01.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    const std::vector<std::string> log = Lines(ReadFile(Path("log.txt")));
    // These lines must appear in this order, though others may stand between them. Repeated ones
    // count separately: "Player Waiting State is ON" is needed once before each of the two fights.
    const std::vector<std::string> expectedInOrder{
        "info: [GameProfileEntity] Game profile is empty",
        "info: Unvisited locations count: 2",
        "info: Player Waiting State is ON",
        "info: Location spot with id 1 was set as a target",
        "info: Player Waiting State is OFF",
        "info: Player TRANSITION state is ON",
        "info: Unvisited locations count: 1",
        "info: On Fight Start",
        "info: Player TRANSITION State is OFF",
        "info: Player FIGHTING state is ON",
        "info: Player wins wight",
        "info: OnFightEnd",
        "warning: CreateArrows: 1",
        "info: Player FIGHTING State is OFF",
        "info: Player hp: 16",
        "info: Player Waiting State is ON",
        "info: Location spot with id 2 was set as a target",
        "info: Unvisited locations count: 0",
        "info: Player wins wight",
        "info: Player hp: 28",
    };
    // next is the index of the line still awaited and moves on when that line comes. A line that
    // comes too early is passed over, and the search never goes back.
    std::size_t next = 0;
    for (const std::string& line : log)
        if (next < expectedInOrder.size() && line == expectedInOrder[next])
            ++next;
    // The message is built when the comparison fails, and next is then below the size, so the
    // index is valid.
    EXPECT_EQ(next, expectedInOrder.size()) << "missing from the log, in order: " << expectedInOrder[next];

    // The dump shows the win screen's caption and the level caption.
    bool winShown = false;
    // rfind with position 0 tests whether the line starts with "scene: ".
    for (const std::string& line : log)
        if (line.rfind("scene: ", 0) == 0 && line.find("WinScreenUIView/Root active=1") != std::string::npos)
            winShown = true;
    EXPECT_TRUE(winShown);

    const auto events = AnalyticsEvents();
    // The indexes below need both events, so a different count ends the test here.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[0]["params"]["level"], 1);
    EXPECT_EQ(events[1]["event"], "level_complete");
    EXPECT_EQ(events[1]["params"]["level"], 1);
    // The two events must go out in separate batches, the start before the completion.
    EXPECT_LT(events[0]["batch"].AsInt64(), events[1]["batch"].AsInt64());

    const RunResult prefs = Spotfight({"prefs", "get", "GameProfile", "--save", Path("save.db")});
    EXPECT_EQ(prefs.exitCode, 0);
    // Winning the first level stores its index, 0, not the number of the next level.
    EXPECT_EQ(prefs.out, "{\"levelIndex\":0}\n");
    EXPECT_EQ(Spotfight({"prefs", "get", "NoSuchKey", "--save", Path("save.db")}).exitCode, 1);
}

TEST_F(PlayCommand, ScriptedLossAndRestartReportFailThenStartOfTheSameLevel) {
    const RunResult run = Spotfight(
        HeadlessArgs({"--level", Fixture("equal_hp.json"), "--script", Fixture("lose_and_restart.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string log = ReadFile(Path("log.txt"));
    // The text is matched exactly as the program prints it, "looses" included.
    EXPECT_NE(log.find("info: Player looses fight\n"), std::string::npos);
    EXPECT_NE(log.find("info: Player GAMEOVER state is ON\n"), std::string::npos);

    const auto events = AnalyticsEvents();
    // The third event is the restart, and it carries level 1 again: a loss does not move the
    // player on.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[1]["event"], "level_fail");
    EXPECT_EQ(events[2]["event"], "level_start");
    for (const auto& event : events)
        EXPECT_EQ(event["params"]["level"], 1);
}

TEST_F(PlayCommand, ScriptErrorsNameTheLineAndExitWithOne) {
    std::ofstream(Path("broken.txt")) << "press start\nwait soon\n";
    RunResult run = Spotfight(HeadlessArgs({"--script", Path("broken.txt")}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("broken.txt:2: "), std::string::npos) << run.out;

    // This script fails for another reason, a press on a button that is not shown at that moment,
    // but it is reported in the same file and line form.
    run = Spotfight(HeadlessArgs({"--script", Fixture("bad_press.txt")}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("bad_press.txt:3: the continue button is not shown"), std::string::npos)
        << run.out;
}

TEST_F(PlayCommand, BadUsageAndBrokenPacksExitWithTwo) {
    EXPECT_EQ(Spotfight({"play", "--headless", "--ads", "sometimes"}).exitCode, 2);
    EXPECT_EQ(Spotfight(HeadlessArgs({"--size", "wide"})).exitCode, 2);
    EXPECT_EQ(Spotfight({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(Spotfight(HeadlessArgs({"--frames", "0"})).exitCode, 2);
    // Nothing creates this folder, so the pack's content.json cannot be found in it.
    const RunResult broken = Spotfight(HeadlessArgs({"--content", Path("nowhere")}));
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.out.find("content.json"), std::string::npos) << broken.out;
}

// Levels are read as they come to be played: a broken one met on the way ends the run as a pack
// refused at the start does, with the file named, after the level before it was won.
TEST_F(PlayCommand, ALevelThatCannotBeReadWhenItsTurnComesExitsWithTwo) {
    const fs::path pack = Path("pack");
    // The damage is done to a copy, as the bundled pack is shared with the other tests.
    fs::copy(SPOTFIGHT_CONTENT_DIR, pack, fs::copy_options::recursive);
    const fs::path second = pack / "levels" / "level02.json";
    Engine::Json level = Engine::Json::Parse(ReadFile(second)).value_or(Engine::Json());
    // Index 1 is the second spot, and the message checked below names it with the same count from
    // 0.
    level["locationSpots"][1]["id"] = 4;
    std::ofstream(second) << level.Dump();
    // Three levels are asked for, so the run would go past the damaged second one if it were not
    // refused.
    const RunResult run =
        Spotfight(HeadlessArgs({"--content", pack.string(), "--autoplay", "--levels", "3"}));
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("level02.json: locationSpots[1].id"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("does not load"), std::string::npos) << run.out;
    int completed = 0;
    for (const auto& event : AnalyticsEvents())
        completed += event["event"] == Engine::Json("level_complete") ? 1 : 0;
    // Exactly one completion shows that level 1 was played to its end and that nothing was won
    // after the failure.
    EXPECT_EQ(completed, 1);
}

TEST_F(PlayCommand, AutoplayOfTwentyLevelsEndsCleanlyWithEveryLevelReported) {
    const RunResult run = Spotfight(HeadlessArgs({"--autoplay", "--levels", "20"}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    int completed = 0;
    int failed = 0;
    int started = 0;
    for (const auto& event : AnalyticsEvents()) {
        completed += event["event"] == Engine::Json("level_complete") ? 1 : 0;
        failed += event["event"] == "level_fail" ? 1 : 0;
        started += event["event"] == "level_start" ? 1 : 0;
    }
    // Every bundled level is winnable and the bot plays the winning order.
    EXPECT_EQ(completed, 20);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(started, 20);
    // Twenty levels counted from 0 end at index 19.
    EXPECT_EQ(Spotfight({"prefs", "get", "GameProfile", "--save", Path("save.db")}).out,
              "{\"levelIndex\":19}\n");
}

TEST_F(PlayCommand, AutoplayWinsEveryLevelOfTheBundledPackInOneRun) {
    // The number of levels is taken from the pack, so levels added later are played without a
    // change here. The path is joined from two string literals, which needs SPOTFIGHT_CONTENT_DIR
    // to be a literal as well.
    const auto levels = Engine::Json::Parse(ReadFile(SPOTFIGHT_CONTENT_DIR "/content.json"))
                            .value_or(Engine::Json())["levels"]
                            .Size();
    // A list that was cut short would otherwise make this test pass after playing little.
    ASSERT_GE(levels, 60U);
    const RunResult run = Spotfight(HeadlessArgs({"--autoplay", "--levels", std::to_string(levels)}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::size_t completed = 0;
    for (const auto& event : AnalyticsEvents()) {
        // A failure prints the whole event, which tells which level the bot lost.
        EXPECT_NE(event["event"], Engine::Json("level_fail")) << event.Dump();
        completed += event["event"] == Engine::Json("level_complete") ? 1 : 0;
    }
    EXPECT_EQ(completed, levels);
}

TEST_F(PlayCommand, TwoRunsWithTheSameSeedAndScriptPrintTheSameLog) {
    std::vector<std::string> logs;
    for (int run = 0; run < 2; ++run) {
        // The second run must also begin without a save; a stored profile would change the log,
        // which for a new player says that the profile is empty.
        fs::remove(Path("save.db"));
        const RunResult result =
            Spotfight(HeadlessArgs({"--seed", "7", "--script", Fixture("win_level01.txt")}));
        ASSERT_EQ(result.exitCode, 0) << result.out;
        logs.push_back(ReadFile(Path("log.txt")));
    }
    // Two empty logs would be equal as well, so there must be something to compare.
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

// Counts the events with exactly this name; an entry that could not be parsed is not counted.
int CountEvents(const std::vector<Engine::Json>& events, const std::string& name) {
    int count = 0;
    for (const auto& event : events)
        count += event["event"] == Engine::Json(name) ? 1 : 0;
    return count;
}

TEST_F(PlayCommand, HeadlessAloneLetsTheBotShowThreeLevelsOnStandardOutput) {
    // No --log is given here, so the log lines arrive in run.out together with the notice about
    // the bot.
    const RunResult run =
        Spotfight({"play", "--headless", "--save", Path("save.db"), "--analytics", Path("analytics.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("--headless with neither --script nor --autoplay: the bot plays 3 levels"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("info: Player wins wight"), std::string::npos) << "the log is on standard output";
    EXPECT_EQ(CountEvents(AnalyticsEvents(), "level_complete"), 3);

    // The next count must cover the second run alone, so the first run's events are removed.
    fs::remove(Path("analytics.jsonl"));
    // --levels by itself does not choose a player: the bot still steps in, but for one level
    // instead of three. HeadlessArgs names a log file this time, so no "info: " line may reach the
    // output.
    const RunResult one = Spotfight(HeadlessArgs({"--levels", "1"}));
    ASSERT_EQ(one.exitCode, 0) << one.out;
    EXPECT_NE(one.out.find("the bot plays 1 levels"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("info: "), std::string::npos) << "--log names the log's place";
    EXPECT_EQ(CountEvents(AnalyticsEvents(), "level_complete"), 1);
}

// The executable laid out as the package installs it, under a folder of its own, run from elsewhere.
TEST_F(PlayCommand, AnInstalledGameFindsTheContentBesideItself) {
    const fs::path root = dir_ / "root";
    fs::create_directories(root / "usr" / "games");
    fs::create_directories(root / "usr" / "bin");
    // The content copy below creates its own last folder but not the ones above it.
    fs::create_directories(root / "usr" / "share" / "spotfight");
    // A real copy gives the executable a location inside this tree; a link to the built one would
    // lead back to the build folder.
    fs::copy_file(SPOTFIGHT_EXECUTABLE, root / "usr" / "games" / "spotfight");
    // A relative target is read from the link's own folder, so from usr/bin it reaches
    // usr/games/spotfight.
    fs::create_symlink("../games/spotfight", root / "usr" / "bin" / "spotfight");
    fs::copy(SPOTFIGHT_CONTENT_DIR, root / "usr" / "share" / "spotfight" / "content",
             fs::copy_options::recursive);
    const std::string installed = (root / "usr" / "bin" / "spotfight").string();

    const RunResult validate = E2e::Run(installed, {"levels", "validate"});
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    // The printed path is the evidence that the content beside the installed program was used and
    // not the source tree's. No --content is passed in either run.
    EXPECT_NE(validate.out.find((root / "usr/share/spotfight/content/content.json: ok (").string()),
              std::string::npos)
        << validate.out;

    const RunResult play = E2e::Run(installed, HeadlessArgs({"--autoplay", "--levels", "1"}));
    EXPECT_EQ(play.exitCode, 0) << play.out;
    EXPECT_EQ(CountEvents(AnalyticsEvents(), "level_complete"), 1);
}

} // namespace

namespace {

// The sound log of a scripted run, and a pack whose recipe is broken: refused with the place named.
TEST_F(PlayCommand, TheSoundLogListsEachSoundStartedAndABadRecipeExitsWithTwo) {
    const RunResult run =
        Spotfight(HeadlessArgs({"--script", Fixture("win_level01.txt"), "--sound-log", Path("sounds.txt")}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> sounds = Lines(ReadFile(Path("sounds.txt")));
    ASSERT_FALSE(sounds.empty());
    // The name follows the first space on a line, and the comparison keeps that space. A line
    // without one would make substr throw and fail the test.
    EXPECT_EQ(sounds.front().substr(sounds.front().find(' ')), " click");
    EXPECT_EQ(sounds.back().substr(sounds.back().find(' ')), " levelwon");

    fs::copy(SPOTFIGHT_CONTENT_DIR, Path("pack"), fs::copy_options::recursive);
    // The existing recipe is replaced by one with an empty list of layers, just below the smallest
    // allowed number, 1.
    std::ofstream(Path("pack/sounds/tap.json"), std::ios::trunc) << R"({"name": "tap", "layers": []})";
    const RunResult broken = Spotfight(HeadlessArgs({"--content", Path("pack"), "--autoplay"}));
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.out.find("sounds/tap.json: layers: needs 1 to 8 layers, found 0"), std::string::npos)
        << broken.out;
}

} // namespace
