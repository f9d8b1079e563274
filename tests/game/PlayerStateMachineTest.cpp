/*
 * Drives the player's state machine through the values and events it shares with the rest of the
 * board. A new target leads from WAITING to TRANSITION, a fight start to FIGHTING, and a fight end
 * back to WAITING or on to GAMEOVER. Most tests raise these signals by hand in place of the level
 * rules and read the result at once from the shared values and the captured log. One test builds
 * the transition state on its own, and one lets the real view and the frame clock carry the player
 * through two fights.
 */
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "game/player/PlayerEntity.h"
#include "game/player/states/PlayerTransitionStatePM.h"
#include "game/support/FighterFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace FighterFixtures;
using Game::PlayerState;
using GameData::LocationSpotInfo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Spawn 0 (5 hp) joined to 1 (3 hp), 2 (10 hp) and 3 (0 hp).
std::vector<SpotCell> StateLevel() {
    return {
        {0, 5, {0, 0, -4}, {1, 2, 3}},
        {1, 3, {4, 0, -4}, {0}},
        {2, 10, {-4, 0, -4}, {0}},
        {3, 0, {0, 0, 0}, {0}},
    };
}

// Prepares content, level and board but no player, so a test can wire the board first or do
// without a player altogether.
class PlayerStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
        levels.push_back(MakeLevel(0, StateLevel()));
        content = MakeContent(std::move(levels));
        // Points into the content, which owns the level, so it is valid only as long as the
        // content is.
        level = content->Levels()[0];
    }
    void TearDown() override {
        // The player is null in the test that builds a single state without calling Build. In the
        // disposal test this is the second Dispose on the same player, so a repeated call has to
        // be harmless.
        if (player)
            player->Dispose();
    }

    void Build() { player = std::make_shared<Game::PlayerEntity>(board.PlayerCtx(level, content.get())); }
    // The id is used as an index into the spots, which works because StateLevel lists its cells in
    // id order from 0.
    const LocationSpotInfo* Spot(int id) const { return level->locationSpots[id].get(); }
    // Empties the log as it reads, so each check sees only the lines written since the one before.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> texts = log.Texts();
        log.Clear();
        return texts;
    }
    // Target, fight start and fight end, raised by hand (the level rules' part).
    void Fight(const LocationSpotInfo* spot, bool start, bool end) {
        // The order matters, because each state listens only for the signal that ends it: the
        // target brings on the transition, which hears the fight start, which brings on the fight,
        // which hears the fight end. The separate flags let the end contradict the start.
        board.targetLocationSpot.SetValue(spot);
        board.onFightStart.Notify(start, spot);
        board.onFightEnd.Notify(end, spot);
    }

    // Members are destroyed in reverse order, so the runtime, declared first, outlives the player,
    // the board and the content.
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    const GameData::LevelInfo* level = nullptr;
    Board board;
    std::shared_ptr<Game::PlayerEntity> player;
};

TEST_F(PlayerStateMachineTest, ConstructionSeedsTheSharedValuesAndWaits) {
    Build();
    EXPECT_EQ(board.playerHp.Value(), 5);
    EXPECT_EQ(board.currentPlayerLocationSpot.Value(), &level->spawnSpot);
    EXPECT_EQ(board.playerState.Value(), PlayerState::WAITING);
    EXPECT_EQ(board.startPlayerLocationSpot.Value(), nullptr);
    EXPECT_THAT(TakeLog(), ElementsAre("Player Waiting State is ON"));
}

TEST_F(PlayerStateMachineTest, ANewTargetStartsTheTransitionInTheSameCall) {
    Build();
    log.Clear();
    // No frame is stepped between this and the checks: the whole change of state happens inside
    // SetValue.
    board.targetLocationSpot.SetValue(Spot(1));
    EXPECT_EQ(board.playerState.Value(), PlayerState::TRANSITION);
    EXPECT_THAT(TakeLog(), ElementsAre("Player Waiting State is OFF", "Player TRANSITION state is ON"));
}

TEST_F(PlayerStateMachineTest, TransitionStateCommandsTheMoveOnEntry) {
    Engine::ObservableValue<PlayerState> state{PlayerState::WAITING};
    Game::PlayerStates::PlayerStatePMBase::NextStateEvent next;
    Engine::ObservableValue<int> hp{5};
    Engine::ObservableValue<const LocationSpotInfo*> current{nullptr};
    Engine::ObservableValue<const LocationSpotInfo*> target{Spot(2)};
    Vessik::Reactive::ReactiveEvent<bool, const LocationSpotInfo*> fightStart;
    Vessik::Reactive::ReactiveEvent<const LocationSpotInfo*> move;
    std::vector<const LocationSpotInfo*> moves;
    // Subscribed before the state is built, because the move is sent during construction. The
    // check inside proves the order: the state already reads TRANSITION when the move goes out.
    auto listen = move.SubscribeWithSkip([&](const LocationSpotInfo* spot) {
        moves.push_back(spot);
        EXPECT_EQ(state.Value(), PlayerState::TRANSITION);
    });
    std::vector<std::pair<Game::PlayerStates::PlayerStateKind, std::optional<bool>>> requests;
    // Only records what the state asks for. No machine is there to replace the state, so it stays
    // in place until the test disposes of it.
    auto requested =
        next.SubscribeWithSkip([&](Game::PlayerStates::PlayerStateKind kind,
                                   const std::optional<bool>& info) { requests.emplace_back(kind, info); });

    auto transition = std::make_shared<Game::PlayerStates::PlayerTransitionStatePM>(
        Game::PlayerStates::PlayerStatePMBase::Ctx{
            .playerState = state, .nextStatePM = next, .playerHP = hp, .currentPlayerLocationSpot = current},
        Game::PlayerStates::PlayerTransitionStatePM::Ctx{
            .targetLocationSpot = target, .onFightStart = fightStart, .moveToLocationSpot = move});
    EXPECT_THAT(moves, ElementsAre(Spot(2)));

    // The fight start's own spot argument is not used: the current spot becomes the target.
    fightStart.Notify(false, Spot(1));
    EXPECT_EQ(current.Value(), Spot(2));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, Game::PlayerStates::PlayerStateKind::Fighting);
    // An optional that holds false, which is different from an empty one: the outcome given at the
    // fight start is handed on to the fighting state.
    EXPECT_EQ(requests[0].second, std::optional<bool>(false));
    transition->Dispose();
}

// Winning adds the spot's points to the player's own, 5 + 3 = 8. The log shows where this happens:
// after the fighting state has ended and before the next waiting state begins.
TEST_F(PlayerStateMachineTest, AWonFightGainsTheSpotsHitPointsAndWaitsAgain) {
    Build();
    board.targetLocationSpot.SetValue(Spot(1));
    log.Clear();
    board.onFightStart.Notify(true, Spot(1));
    EXPECT_EQ(board.currentPlayerLocationSpot.Value(), Spot(1));
    EXPECT_EQ(board.playerState.Value(), PlayerState::FIGHTING);
    EXPECT_THAT(TakeLog(), ElementsAre("Player TRANSITION State is OFF", "Player FIGHTING state is ON"));

    board.onFightEnd.Notify(true, Spot(1));
    EXPECT_THAT(TakeLog(),
                ElementsAre("Player FIGHTING State is OFF", "Player hp: 8", "Player Waiting State is ON"));
    EXPECT_EQ(board.playerHp.Value(), 8);
    EXPECT_EQ(board.playerState.Value(), PlayerState::WAITING);

    // The spot just fought is still the target: the new waiting state ignores it, also when re-announced.
    board.targetLocationSpot.SetValueAndForceNotify(Spot(1));
    EXPECT_EQ(board.playerState.Value(), PlayerState::WAITING);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Spot 3 is not joined to spot 1, where the fighter now stands, yet the move starts: the
    // player does not check links and leaves that to whoever sets the target.
    board.targetLocationSpot.SetValue(Spot(3));
    EXPECT_EQ(board.playerState.Value(), PlayerState::TRANSITION);
}

TEST_F(PlayerStateMachineTest, TheFightEndDecidesFromItsOwnArguments) {
    Build();
    // Started as a win, ended with the points of another spot: those points count.
    Fight(Spot(1), true, true);
    EXPECT_EQ(board.playerHp.Value(), 8);
    board.targetLocationSpot.SetValue(Spot(3));
    // The fight start makes spot 3 the current one. The end below names spot 2, so 8 + 10 = 18;
    // counting spot 3, which has no points, would have left 8.
    board.onFightStart.Notify(true, Spot(3));
    board.onFightEnd.Notify(true, Spot(2));
    EXPECT_EQ(board.playerHp.Value(), 18);
    // Started as a win, ended as a loss: the loss holds.
    board.targetLocationSpot.SetValue(Spot(2));
    board.onFightStart.Notify(true, Spot(2));
    board.onFightEnd.Notify(false, Spot(2));
    EXPECT_EQ(board.playerState.Value(), PlayerState::GAMEOVER);
}

// Adding 0 to 5 leaves the value as it was, so subscribers hear nothing, while the log line is
// written all the same.
TEST_F(PlayerStateMachineTest, AWinAgainstNoHitPointsLeavesHpUnnotifiedButLogsIt) {
    Build();
    int notified = 0;
    // Skips the value already present at subscription, so the counter would rise only on a change
    // made by the fight.
    auto counter = board.playerHp.SubscribeSkipCurrent([&](int) { ++notified; });
    board.targetLocationSpot.SetValue(Spot(3));
    board.onFightStart.Notify(true, Spot(3));
    log.Clear();
    board.onFightEnd.Notify(true, Spot(3));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(board.playerHp.Value(), 5);
    EXPECT_THAT(TakeLog(),
                ElementsAre("Player FIGHTING State is OFF", "Player hp: 5", "Player Waiting State is ON"));
}

TEST_F(PlayerStateMachineTest, ALostFightIsFinal) {
    Build();
    board.targetLocationSpot.SetValue(Spot(2));
    board.onFightStart.Notify(false, Spot(2));
    log.Clear();
    board.onFightEnd.Notify(false, Spot(2));
    EXPECT_THAT(TakeLog(), ElementsAre("Player FIGHTING State is OFF", "Player GAMEOVER state is ON"));
    EXPECT_EQ(board.playerState.Value(), PlayerState::GAMEOVER);
    EXPECT_EQ(board.playerHp.Value(), 5);

    // Plays a complete win after the loss. None of the three signals may bring the player back or
    // add points.
    board.targetLocationSpot.SetValue(Spot(1));
    board.onFightStart.Notify(true, Spot(1));
    board.onFightEnd.Notify(true, Spot(1));
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(board.playerState.Value(), PlayerState::GAMEOVER);
    // Still the spot where the fight was lost: it became the current one at the fight start,
    // whatever the outcome.
    EXPECT_EQ(board.currentPlayerLocationSpot.Value(), Spot(2));
}

// Each replaced state is disposed inside its own handler: events it listened to reach nobody later.
TEST_F(PlayerStateMachineTest, ReplacedStatesNoLongerListen) {
    Build();
    Fight(Spot(1), true, true);
    log.Clear();
    // If an old state were still listening, these two would write log lines, or raise the hit
    // points from 8 to 11.
    board.onFightStart.Notify(true, Spot(1)); // the old transition state
    board.onFightEnd.Notify(true, Spot(1));   // the old fighting state
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(board.playerHp.Value(), 8);

    board.targetLocationSpot.SetValue(Spot(3));
    log.Clear();
    // Only the fighting state reacts to a fight end, so during the walk it passes without a trace.
    board.onFightEnd.Notify(true, Spot(3)); // a fight end during TRANSITION
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(board.playerState.Value(), PlayerState::TRANSITION);
}

TEST_F(PlayerStateMachineTest, TheCurrentSpotChangesOnlyAtFightStart) {
    Build();
    std::vector<const LocationSpotInfo*> changes;
    auto watch = board.currentPlayerLocationSpot.SubscribeSkipCurrent(
        [&](const LocationSpotInfo* spot) { changes.push_back(spot); });
    board.targetLocationSpot.SetValue(Spot(1));
    // Arriving alone does not move the current spot; that waits for the fight start, so between
    // the two the old spot still counts.
    board.onLocationSpotReached.Notify(Spot(1));
    EXPECT_THAT(changes, IsEmpty());
    board.onFightStart.Notify(true, Spot(1));
    EXPECT_THAT(changes, ElementsAre(Spot(1)));
    board.onFightEnd.Notify(true, Spot(1));
    board.targetLocationSpot.SetValue(Spot(3));
    EXPECT_THAT(changes, ElementsAre(Spot(1)));
}

// The whole road on the frame clock, with the real view and the least of the level rules.
TEST_F(PlayerStateMachineTest, AFullCycleThroughTheViewLogsInOrder) {
    // The rules are wired before the player is built. From here on they raise the fight signals
    // that other tests raise by hand.
    board.WireRules();
    Build();
    log.Clear();
    board.targetLocationSpot.SetValue(Spot(1));
    StepUntil(rt, 2.2);
    EXPECT_THAT(TakeLog(),
                ElementsAre("Player Waiting State is OFF", "Player TRANSITION state is ON",
                            "Player TRANSITION State is OFF", "Player FIGHTING state is ON",
                            "Player FIGHTING State is OFF", "Player hp: 8", "Player Waiting State is ON"));
    // The player comes with the 8 points from the first win and meets 10, so this fight is lost
    // and the machine ends in GAMEOVER.
    board.targetLocationSpot.SetValue(Spot(2));
    StepUntil(rt, 5.0);
    EXPECT_THAT(TakeLog(), ElementsAre("Player Waiting State is OFF", "Player TRANSITION state is ON",
                                       "Player TRANSITION State is OFF", "Player FIGHTING state is ON",
                                       "Player FIGHTING State is OFF", "Player GAMEOVER state is ON"));
    EXPECT_EQ(board.playerState.Value(), PlayerState::GAMEOVER);
}

TEST_F(PlayerStateMachineTest, DisposalDestroysTheViewAndEndsTheMachine) {
    Build();
    ASSERT_EQ(FindLive(rt, "PlayerView").size(), 1u);
    player->Dispose();
    EXPECT_TRUE(FindLive(rt, "PlayerView").empty());
    log.Clear();
    board.targetLocationSpot.SetValue(Spot(1));
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Runs one more frame after the disposal, so that anything still scheduled for the destroyed
    // view would come up here.
    rt.Step(kFrame);
}

} // namespace
