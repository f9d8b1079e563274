/*
 * Plays small boards through the level rules and compares the resulting events, log lines and
 * targets. RulesRig owns the shared values and events that LevelPM is wired to, records what is
 * announced, and plays the fighter: a tap may set the target, after which Move reports the
 * arrival, takes the result from the recorded fight start and reports the end of the animation.
 * The order of these notifications matters, since the later ones use what the earlier ones set.
 */
#include "game/level/LevelPM.h"
#include "engine/log/LogCapture.h"
#include "game/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::LevelPM;
using Game::PlayerState;
using GameTest::LevelPlan;
using Spot = const GameData::LocationSpotInfo*;

// The level rules alone, with the shared values a level entity would make. The fighter is played by
// hand: the test moves the phase and the fighter's spot the way the player's states do.
class RulesRig {
public:
    explicit RulesRig(const LevelPlan& plan)
        : level(GameTest::MakeLevel(plan)) {
        // Subscribed before the LevelPM exists, because the level start is announced within this
        // constructor. The count is read at that moment and shows whether the unvisited list is
        // still empty.
        events.reserve(16);
        handles.push_back(onLevelStart.Subscribe(
            [this] { events.push_back("start(unvisited=" + std::to_string(unvisited.Count()) + ")"); }));
        handles.push_back(onLevelWin.Subscribe([this] { events.push_back("win"); }));
        handles.push_back(onLevelLoss.Subscribe([this] { events.push_back("loss"); }));
        handles.push_back(onFightStart.SubscribeWithSkip([this](bool won, Spot spot) {
            events.push_back("fightStart(" + std::string(won ? "won" : "lost") + "," +
                             std::to_string(spot->id) + ")");
            lastFightWon = won;
        }));
        handles.push_back(onFightEnd.SubscribeWithSkip([this](bool won, Spot spot) {
            events.push_back("fightEnd(" + std::string(won ? "won" : "lost") + "," +
                             (spot ? std::to_string(spot->id) : std::string("none")) + ")");
        }));
        pm = std::make_shared<LevelPM>(LevelPM::Ctx{
            .levelInfo = level.get(),
            .playerHp = playerHp,
            .playerState = playerState,
            .onLevelStart = onLevelStart,
            .onLevelWin = onLevelWin,
            .onLevelLoss = onLevelLoss,
            .currentPlayerLocationSpot = current,
            .targetLocationSpot = target,
            .unvisitedLocationSpots = unvisited,
            .onLocationSpotClick = onClick,
            .onLocationSpotReached = onReached,
            .onFightStart = onFightStart,
            .onFightEnd = onFightEnd,
            .onFightAnimationEnd = onFightAnimationEnd,
        });
        // What the player entity does at its construction.
        playerHp.SetValue(level->spawnSpot.unitsHP);
        // This is the separate spawnSpot record, not the spawn cell in locationSpots; its own road
        // list decides the first move.
        current.SetValue(&level->spawnSpot);
    }
    ~RulesRig() { pm->Dispose(); }

    Spot SpotAt(int id) const { return level->locationSpots[static_cast<std::size_t>(id)].get(); }

    void Tap(int id) { onClick.Notify(SpotAt(id)); }

    // A tap, and when it is accepted the run, the fight and its end, as the fighter plays them.
    bool Move(int id) {
        // A tap counts as accepted only if the target changed and is now the tapped spot. The old
        // value matters when the tapped spot was already the target: a refused tap would otherwise
        // look accepted.
        const Spot before = target.Value();
        Tap(id);
        if (target.Value() == before || target.Value() != SpotAt(id))
            return false;
        playerState.SetValue(PlayerState::TRANSITION);
        onReached.Notify(SpotAt(id));
        current.SetValue(SpotAt(id));
        playerState.SetValue(PlayerState::FIGHTING);
        // By now the recorder of fight starts must have stored the result, or that of an earlier
        // fight would be replayed.
        onFightAnimationEnd.Notify(lastFightWon);
        if (lastFightWon) {
            // A winner gains the enemy's points. ChainIsWon depends on it: 10 beats 9 and grows to
            // 19, which then beats 15.
            playerHp.SetValue(playerHp.Value() + SpotAt(id)->unitsHP);
            playerState.SetValue(PlayerState::WAITING);
        } else {
            playerState.SetValue(PlayerState::GAMEOVER);
        }
        return true;
    }

    Engine::LogCapture log;
    std::unique_ptr<GameData::LevelInfo> level;
    Engine::ObservableValue<int> playerHp{0};
    Engine::ObservableValue<PlayerState> playerState{PlayerState::WAITING};
    Engine::ObservableValue<Spot> current{nullptr};
    // Stays null until a tap is accepted, and keeps the last accepted spot after the fight.
    Engine::ObservableValue<Spot> target{nullptr};
    Engine::ObservableList<Spot> unvisited;
    Vessik::Reactive::ReactiveTrigger onLevelStart, onLevelWin, onLevelLoss;
    Vessik::Reactive::ReactiveEvent<Spot> onClick, onReached;
    Vessik::Reactive::ReactiveEvent<bool, Spot> onFightStart, onFightEnd;
    Vessik::Reactive::ReactiveEvent<bool> onFightAnimationEnd;
    std::vector<std::string> events;
    // Declared after the events list that the callbacks write to, so it is destroyed before that
    // list.
    std::vector<Engine::DisposableHandle> handles;
    std::shared_ptr<LevelPM> pm;
    bool lastFightWon = false;
};

struct RulesCase {
    const char* name;
    LevelPlan level;
    std::vector<int> moves;
    std::vector<std::string> events;
};

// Spot 0 is the spawn in every case.
const RulesCase kRulesCases[] = {
    {"StrongerEnemyLoses",
     {0, {{10, {0, 0, 0}, {1, 2}}, {9, {2, 0, 0}, {0}}, {12, {0, 0, 2}, {0}}}},
     {2},
     {"start(unvisited=0)", "fightStart(lost,2)", "fightEnd(lost,2)", "loss"}},
    {"EqualHitPointsLose",
     {0, {{10, {0, 0, 0}, {1}}, {10, {2, 0, 0}, {0}}}},
     {1},
     {"start(unvisited=0)", "fightStart(lost,1)", "fightEnd(lost,1)", "loss"}},
    {"ChainIsWon",
     {0, {{10, {0, 0, 0}, {1}}, {9, {2, 0, 0}, {0, 2}}, {15, {4, 0, 0}, {1}}}},
     {1, 2},
     {"start(unvisited=0)", "fightStart(won,1)", "fightEnd(won,1)", "fightStart(won,2)", "fightEnd(won,2)",
      "win"}},
    {"WonFightAtDeadEndLoses",
     {0, {{10, {0, 0, 0}, {1, 2}}, {1, {2, 0, 0}, {0}}, {1, {0, 0, 2}, {0}}}},
     {1},
     {"start(unvisited=0)", "fightStart(won,1)", "fightEnd(won,1)", "loss"}},
    {"UnreachableStrongEnemyStillCountsAsAWayOn",
     {0, {{10, {0, 0, 0}, {1}}, {1, {2, 0, 0}, {0, 2}}, {99, {4, 0, 0}, {1}}}},
     {1},
     {"start(unvisited=0)", "fightStart(won,1)", "fightEnd(won,1)"}},
    {"RoadListedOnlyByTheFarEndIsRefused",
     {0, {{10, {0, 0, 0}, {1}}, {1, {2, 0, 0}, {0}}, {1, {0, 0, 2}, {0}}}},
     {2},
     {"start(unvisited=0)"}},
    {"OnlyTheSpawnIsNeverWonNorLost",
     {0, {{10, {0, 0, 0}, {1}}, {0, {2, 0, 0}, {}}}},
     {1},
     {"start(unvisited=0)"}},
};

class LevelRules : public testing::TestWithParam<RulesCase> {};

// A fight is won only with more points than the enemy, so 10 against 10 is lost. After a won fight
// the level is lost if enemies remain but the spot reached lists none of them. Their strength does
// not count: with 11 points beside a 99 the game goes on, while an enemy left on the far side of
// the spawn gives no way on.
TEST_P(LevelRules, PlaysTheBoardToItsOutcome) {
    const RulesCase& c = GetParam();
    RulesRig rig(c.level);
    // The answer is not checked, since some cases hold a tap that must be refused, which shows as
    // missing events.
    for (int id : c.moves)
        rig.Move(id);
    EXPECT_EQ(rig.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Boards, LevelRules, testing::ValuesIn(kRulesCases),
                         [](const testing::TestParamInfo<RulesCase>& info) { return info.param.name; });

TEST(LevelRulesLog, OneEnemyLevelLogsTheCountsAndTheFight) {
    RulesRig rig({0, {{10, {0, 0, 0}, {1}}, {3, {2, 0, 0}, {0}}, {7, {4, 0, 0}, {}}}});
    ASSERT_TRUE(rig.Move(1));
    // Spot 2 has no roads of its own and is not counted, so one enemy remains at the start. The
    // count drops to 0 before the fight start is logged: the spot leaves the list first.
    EXPECT_EQ(rig.log.Lines(), (std::vector<std::string>{
                                   "info: Unvisited locations count: 1",
                                   "info: Location spot with id 1 was set as a target",
                                   "info: Unvisited locations count: 0",
                                   "info: On Fight Start",
                                   "info: Player wins wight",
                                   "info: OnFightEnd",
                               }));
    EXPECT_EQ(rig.events.back(), "win");
}

TEST(LevelRulesLog, LostFightLogsTheLoss) {
    RulesRig rig({0, {{10, {0, 0, 0}, {1}}, {30, {2, 0, 0}, {0}}}});
    ASSERT_TRUE(rig.Move(1));
    EXPECT_TRUE(rig.log.Contains("info: Player looses fight"));
    EXPECT_FALSE(rig.log.Contains("info: Player wins wight"));
}

TEST(LevelRulesTaps, RefusedWhileTheFighterIsNotWaitingWithTheLogLine) {
    RulesRig rig({0, {{10, {0, 0, 0}, {1, 2}}, {1, {2, 0, 0}, {0}}, {1, {0, 0, 2}, {0}}}});
    for (PlayerState state : {PlayerState::TRANSITION, PlayerState::FIGHTING, PlayerState::GAMEOVER}) {
        rig.playerState.SetValue(state);
        // Drops the lines of the setup and of the previous round, so that exactly one line is
        // expected.
        rig.log.Clear();
        rig.Tap(1);
        EXPECT_EQ(rig.log.Lines(),
                  (std::vector<std::string>{"info: Location spot wasn't set as a target due to "
                                            "player isn't in the awaiting state"}))
            << EnumName(state);
        EXPECT_EQ(rig.target.Value(), nullptr);
    }
}

TEST(LevelRulesTaps, OwnSpotVisitedSpotAndUnjoinedSpotAreIgnoredSilently) {
    // 0 spawn - 1 - 2, and 3 joined to 0 only by its own list.
    RulesRig rig(
        {0, {{10, {0, 0, 0}, {1}}, {1, {2, 0, 0}, {0, 2}}, {1, {4, 0, 0}, {1}}, {1, {0, 0, 2}, {0}}}});
    ASSERT_TRUE(rig.Move(1));
    rig.log.Clear();
    rig.Tap(1); // the fighter's own spot
    rig.Tap(0); // the spawn cell: never unvisited
    rig.Tap(3); // joined only by its own list, and not from 1 anyway
    EXPECT_TRUE(rig.log.Lines().empty());
    // Spot 1 is still the target from the won fight. Accepting the tap on 1 would leave the same
    // value, which is why the empty log is checked as well.
    EXPECT_EQ(rig.target.Value(), rig.SpotAt(1));
    rig.Tap(2);
    EXPECT_EQ(rig.target.Value(), rig.SpotAt(2));
}

TEST(LevelRulesTaps, TheFirstMoveFollowsTheSpawnRecordsOwnList) {
    // The spawn record lists 1 while the board's spawn cell lists 2: the record decides.
    RulesRig rig({0, {{10, {0, 0, 0}, {1}}, {1, {2, 0, 0}, {0}}, {1, {0, 0, 2}, {0}}}});
    rig.level->locationSpots[0]->connectedSpotsIds = {2};
    rig.Tap(2);
    EXPECT_EQ(rig.target.Value(), nullptr);
    rig.Tap(1);
    EXPECT_EQ(rig.target.Value(), rig.SpotAt(1));
}

TEST(LevelRulesStart, LevelStartFiresOnceBeforeTheListIsFilledWithEnemySpotsOnly) {
    // The spawn is spot 1, not 0, so positions in the list and ids differ. Spot 3 is left out
    // although it has 8 points, because it lists no roads.
    RulesRig rig(
        {1, {{4, {0, 0, 0}, {1}}, {10, {2, 0, 0}, {0, 2}}, {5, {4, 0, 0}, {1}}, {8, {6, 0, 0}, {}}}});
    EXPECT_EQ(rig.events, (std::vector<std::string>{"start(unvisited=0)"}));
    ASSERT_EQ(rig.unvisited.Count(), 2u);
    EXPECT_EQ(rig.unvisited[0], rig.SpotAt(0));
    EXPECT_EQ(rig.unvisited[1], rig.SpotAt(2));
}

TEST(LevelRulesDisposal, EndsEverySubscription) {
    RulesRig rig({0, {{10, {0, 0, 0}, {1}}, {1, {2, 0, 0}, {0}}}});
    rig.pm->Dispose();
    rig.log.Clear();
    // A live LevelPM would accept this tap: the fighter is waiting and the spawn lists spot 1.
    // Silence and a null target therefore show that the subscription is gone.
    rig.Tap(1);
    rig.onReached.Notify(rig.SpotAt(1));
    rig.onFightAnimationEnd.Notify(true);
    EXPECT_TRUE(rig.log.Lines().empty());
    EXPECT_EQ(rig.target.Value(), nullptr);
}

} // namespace
