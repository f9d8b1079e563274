/*
 * Checks the fighter on screen frame by frame: where it stands, which way its model faces, which
 * animator values it sets and when it reports arrival and the end of a fight. One fixture runs the
 * view behind a PlayerEntity and drives it through the board's values; the second hands the view
 * its own events, so a single signal can be sent by itself. A test builds the content first, then
 * the player or the view, then changes a value and steps the runtime. Expected times are compared
 * with a slack of a frame and a half.
 */
#include "game/player/PlayerView.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "game/enemy/EnemyEntity.h"
#include "game/player/FighterScale.h"
#include "game/player/PlayerEntity.h"
#include "game/support/FighterFixtures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace FighterFixtures;
using GameData::LocationSpotInfo;

// Spawn 0 at (0,0,-4) with 5 hp; spot 1 (3 hp) to its right, spot 2 (4 hp) beyond; counted total 12.
std::vector<SpotCell> ViewLevel() {
    // Spot() uses an id as an index into the level's spots, so each id here must equal its row's
    // position.
    return {
        {0, 5, {0, 0, -4}, {1, 2}},
        {1, 3, {4, 0, -4}, {0, 2}},
        {2, 4, {4, 0, 0}, {0, 1}},
        {3, 50, {9, 0, 9}, {}}, // isolated: never counted
    };
}

// A change due at an exact time is only seen at the end of a frame, so samples this close to a
// change of phase are left out of the checks.
constexpr double kSlack = 1.5 * kFrame;

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// What the fighter looked like at the end of one frame.
struct Sample {
    double time;
    glm::vec3 position;
    glm::vec3 forward;
    bool run;
};

class PlayerViewTest : public ::testing::Test {
protected:
    void SetUpContent(const GameData::PlayerSettings::Values& settings = {}) {
        std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
        levels.push_back(MakeLevel(0, ViewLevel()));
        content = MakeContent(std::move(levels), settings);
        // Borrowed from content, which has to stay alive and unreplaced while level or a spot
        // taken from it is in use.
        level = content->Levels()[0];
    }
    // gtest calls this before the fixture's members are destroyed, so the entities are disposed
    // while the board, the content and the runtime still exist.
    void TearDown() override {
        for (auto& e : owned)
            e->Dispose();
    }

    // Needs SetUpContent() first, because the entity's context takes level and content. An ASSERT
    // in here ends only this helper, not the test that called it.
    void BuildPlayer() {
        board.WireRules();
        owned.push_back(std::make_shared<Game::PlayerEntity>(board.PlayerCtx(level, content.get())));
        auto live = FindLive(rt, "PlayerView");
        ASSERT_EQ(live.size(), 1u);
        viewObject = live[0];
        model = Child(*viewObject, "Model");
        animator = model->GetComponent<Engine::Animator>();
        // The player position is read inside the handler, so it shows what a listener sees at the
        // moment of arrival: the position must be written before the event is raised.
        watch.push_back(board.onLocationSpotReached.SubscribeWithSkip([this](const LocationSpotInfo* spot) {
            reached.push_back({rt.time.gameTime, spot, board.playerPosition.Value()});
        }));
        watch.push_back(board.onFightAnimationEnd.SubscribeWithSkip(
            [this](bool) { animationEnds.push_back(rt.time.gameTime); }));
    }

    // Steps to `until`, sampling after every frame.
    void Record(double until) {
        // until is an absolute game time, not a duration. The small margin stops the rounding
        // error of many added frames from causing one frame too many.
        while (rt.time.gameTime < until - 1e-9) {
            rt.Step(kFrame);
            samples.push_back({rt.time.gameTime, viewObject->GetTransform().Position(),
                               model->GetTransform().Forward(), animator->GetBool(Game::PlayerView::RunId)});
        }
    }
    // Both ends are included. A window that holds no sample returns an empty list, and a loop over
    // it then checks nothing.
    std::vector<Sample> Between(double from, double to) const {
        std::vector<Sample> out;
        for (const auto& s : samples)
            if (s.time >= from && s.time <= to)
                out.push_back(s);
        return out;
    }
    const LocationSpotInfo* Spot(int id) const { return level->locationSpots[id].get(); }

    struct Reached {
        double time;
        const LocationSpotInfo* spot;
        glm::vec3 playerPosition;
    };

    // Members are destroyed in reverse order of declaration: the subscriptions in watch go before
    // the board they listen to, and the content and the runtime go after it.
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    const GameData::LevelInfo* level = nullptr;
    Board board;
    std::vector<std::shared_ptr<Vessik::Framework::BaseDisposable>> owned;
    Engine::GameObject* viewObject = nullptr;
    Engine::GameObject* model = nullptr;
    Engine::Animator* animator = nullptr;
    std::vector<Engine::DisposableHandle> watch;
    std::vector<Reached> reached;
    std::vector<double> animationEnds;
    std::vector<Sample> samples;
};

// The timeline for a target set at 0: turn until 0.2, run until 1.2, fight for 0.8 until 2.0, wait
// for 0.4 until 2.4, then a short run onto the spot's centre until 2.6.
TEST_F(PlayerViewTest, TheMoveAndFightFollowTheDefaultTimeline) {
    SetUpContent();
    BuildPlayer();
    const glm::vec3 start{0, 0, -4};
    // The run stops one unit short of the target's centre: spot 1 is at x = 4, so the fight takes
    // place at x = 3.
    const glm::vec3 fightingPoint{3, 0, -4};
    EXPECT_NEAR(Distance(model->GetTransform().Forward(), {0, 0, 1}), 0.0f, 1e-4f); // faces the origin
    board.targetLocationSpot.SetValue(Spot(1));
    Record(3.0);

    for (const auto& s : Between(0.0, 0.2 - kSlack)) {
        EXPECT_FALSE(s.run) << s.time;
        EXPECT_LT(Distance(s.position, start), 1e-4f) << s.time;
    }
    // Halfway through the turn the model is about halfway round from +Z to +X.
    for (const auto& s : Between(0.1 - 0.5 * kFrame, 0.1 + 0.5 * kFrame))
        EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(s.forward.z, -1.0f, 1.0f))), 45.0f, 10.0f) << s.time;
    for (const auto& s : Between(0.2 + kSlack, 1.2 - kSlack)) {
        EXPECT_TRUE(s.run) << s.time;
        EXPECT_NEAR(Distance(s.forward, {1, 0, 0}), 0.0f, 1e-3f) << s.time;
        // Three units in one second from 0.2 on: at 0.7 the fighter should be at x = 1.5. The
        // tolerance of 0.06 equals 0.02 s of travel at that speed.
        EXPECT_NEAR(s.position.x, 3.0f * static_cast<float>(s.time - 0.2), 0.06f) << s.time;
    }
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_NEAR(reached[0].time, 1.2, kSlack);
    EXPECT_EQ(reached[0].spot, Spot(1));
    EXPECT_LT(Distance(reached[0].playerPosition, fightingPoint), 1e-4f);
    for (const auto& s : Between(1.2 + kSlack, 2.4 - kSlack)) {
        EXPECT_FALSE(s.run) << s.time;
        EXPECT_LT(Distance(s.position, fightingPoint), 1e-4f) << s.time;
    }
    ASSERT_EQ(animationEnds.size(), 1u);
    EXPECT_NEAR(animationEnds[0], 2.0, kSlack);
    for (const auto& s : Between(2.4 + kSlack, 2.6 - kSlack))
        EXPECT_TRUE(s.run) << s.time;
    for (const auto& s : Between(2.6 + kSlack, 3.0)) {
        EXPECT_FALSE(s.run) << s.time;
        EXPECT_LT(Distance(s.position, Spot(1)->position), 1e-4f) << s.time;
    }
    EXPECT_TRUE(viewObject->ActiveSelf()); // the winner stays
}

TEST_F(PlayerViewTest, PlayerPositionKeepsItsValueUntilTheFirstArrival) {
    SetUpContent();
    // A value that is no spot's position, set before the player is built, so that a write during
    // building or during the run would show.
    board.playerPosition.SetValue({7, 7, 7});
    BuildPlayer();
    board.targetLocationSpot.SetValue(Spot(1));
    // Arrival is due at 1.2, so this stops while the fighter is still running.
    StepUntil(rt, 1.1);
    EXPECT_EQ(board.playerPosition.Value(), glm::vec3(7, 7, 7));
}

TEST_F(PlayerViewTest, AMoveDuringTheWaitKillsTheOldSequence) {
    SetUpContent();
    BuildPlayer();
    board.targetLocationSpot.SetValue(Spot(1));
    StepUntil(rt, 2.1); // the fight is over at 2.0; the old sequence waits until 2.4
    ASSERT_EQ(animationEnds.size(), 1u);
    board.targetLocationSpot.SetValue(Spot(2));
    // Recording begins only here, so samples holds nothing from the first move and the checks over
    // all samples concern the second one alone.
    Record(4.0);

    // Never onto spot 1's centre: the new move starts from the fighting point, a unit short of it.
    for (const auto& s : samples)
        EXPECT_GT(Distance(s.position, Spot(1)->position), 0.9f) << s.time;
    // The old sequence's "Run" at 2.4 never comes; the new one sets it after its own turn.
    for (const auto& s : Between(2.1, 2.3 - kSlack))
        EXPECT_FALSE(s.run) << s.time;
    // The new move has the same timing, counted from 2.1: the turn ends at 2.3 and the run at 3.3.
    // The run takes one second here too, though it covers about 3.12 units instead of 3.
    for (const auto& s : Between(2.3 + kSlack, 3.3 - kSlack))
        EXPECT_TRUE(s.run) << s.time;
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1].spot, Spot(2));
    EXPECT_NEAR(reached[1].time, 3.3, kSlack);
    const glm::vec3 from{3, 0, -4};
    // From (3,0,-4) to (4,0,0) is (1,0,4), about 4.12 long; one unit back from the centre gives
    // roughly (3.76, 0, -0.97). That path passes spot 1 at a distance of about 0.97, which is why
    // the limit above is 0.9.
    const glm::vec3 expected = Spot(2)->position - glm::normalize(Spot(2)->position - from);
    EXPECT_LT(Distance(reached[1].playerPosition, expected), 1e-3f);
}

TEST_F(PlayerViewTest, ALostFightReportsFirstAndOnlyThenHidesTheFighter) {
    SetUpContent();
    BuildPlayer();
    board.targetLocationSpot.SetValue(Spot(2)); // 5 hp against 4: a win
    StepUntil(rt, 2.1);
    // Left empty until the report comes, so a report that never came differs from one that found
    // the fighter already hidden.
    std::optional<bool> activeWhenReported;
    // Subscribed after the first fight has ended, so the handler meets only the second result.
    watch.push_back(board.onFightAnimationEnd.SubscribeWithSkip([&](bool won) {
        EXPECT_FALSE(won);
        activeWhenReported = viewObject->ActiveSelf();
    }));
    board.targetLocationSpot.SetValue(Spot(1));
    // Set after the target and long before arrival. Equal hit points count as a loss for the
    // player.
    board.playerHp.SetValue(3); // 3 against 3: a loss
    // Drops the end of the won fight, so the count of one below belongs to the lost one.
    animationEnds.clear();
    const double start = rt.time.gameTime;
    // Stops just before the report is due, 1.2 for turn and run plus 0.8 for the fight, to show
    // the fighter is still visible up to then.
    Record(start + 1.2 + 0.8 - kSlack);
    EXPECT_TRUE(viewObject->ActiveSelf());
    Record(start + 2.2);
    ASSERT_EQ(animationEnds.size(), 1u);
    EXPECT_NEAR(animationEnds[0] - reached.back().time, 0.8, kSlack);
    EXPECT_EQ(activeWhenReported, std::optional<bool>(true));
    EXPECT_FALSE(viewObject->ActiveSelf());
}

// The view alone, on a Ctx built here.
class PlayerViewAloneTest : public PlayerViewTest {
protected:
    // Places a copy of the view's prefab at the spawn with no rotation and connects it by hand.
    // There is no PlayerEntity here, so a move or a fight starts only when a test notifies move or
    // playFight.
    void BuildView() {
        Engine::GameObject* copy =
            rt.scene.Instantiate(*content->PlayerView(), level->spawnSpot.position, glm::quat(1, 0, 0, 0));
        view = copy->GetComponent<Game::PlayerView>();
        viewObject = copy;
        model = Child(*copy, "Model");
        animator = model->GetComponent<Engine::Animator>();
        view->SetCtx(Game::PlayerView::Ctx{
            .playerHp = board.playerHp,
            .playerPosition = board.playerPosition,
            .modelScale = modelScale,
            .moveToLocationSpot = move,
            .onLocationSpotReached = board.onLocationSpotReached,
            .onWin = board.onWin,
            .playFight = playFight,
            .onFightAnimationEnd = board.onFightAnimationEnd,
            .levelInfo = level,
            .contentProvider = content.get(),
        });
    }
    // The events and the scale below are destroyed before the base fixture's members, so the view
    // is destroyed here first. A test that destroys the view itself sets viewObject to nullptr to
    // keep this from doing it again.
    void TearDown() override {
        if (viewObject != nullptr)
            Engine::Object::Destroy(viewObject);
        PlayerViewTest::TearDown();
    }

    Engine::ObservableValue<glm::vec3> modelScale{glm::vec3(0.0f)};
    Vessik::Reactive::ReactiveEvent<const LocationSpotInfo*> move;
    Vessik::Reactive::ReactiveEvent<bool> playFight;
    Game::PlayerView* view = nullptr;
};

TEST_F(PlayerViewAloneTest, ScaleFollowsTheHitPoints) {
    SetUpContent();
    struct Case {
        int hp;
        float scale;
    };
    // MinScale 1 at 0 hp, MaxScale 3 at the counted total of 12 (the isolated spot's 50 not counted).
    const Case cases[] = {{0, 1.0f}, {6, 2.0f}, {12, 3.0f}};
    // The scale is 1 + 2 * hp / 12, so 6 hp gives 2. Each case gets a new view, whose model has to
    // grow from scale 1 again.
    for (const Case& c : cases) {
        board.playerHp.SetValue(c.hp);
        BuildView();
        // The target is known at once; the model gets there over ScalingDuration.
        EXPECT_NEAR(modelScale.Value().y, c.scale, 1e-5f) << c.hp;
        StepUntil(rt, rt.time.gameTime + 0.25);
        // With 0 hp the target is the starting scale, so there is no movement to look for halfway.
        if (c.scale != 1.0f) {
            EXPECT_GT(std::abs(model->GetTransform().LocalScale().y - 1.0f), 0.01f) << c.hp;
            // At 0.25 s the model must be nearer to the target than it was at the start; together
            // with the check before, this rules out a model that stands still.
            EXPECT_LT(std::abs(model->GetTransform().LocalScale().y - c.scale),
                      std::abs(c.scale - 1.0f) - 0.01f)
                << c.hp;
        }
        StepUntil(rt, rt.time.gameTime + 0.3);
        EXPECT_NEAR(model->GetTransform().LocalScale().x, c.scale, 1e-4f) << c.hp;
        EXPECT_NEAR(model->GetTransform().LocalScale().z, c.scale, 1e-4f) << c.hp;
        Engine::Object::Destroy(viewObject);
        viewObject = nullptr;
        rt.Step(kFrame);
    }
}

TEST_F(PlayerViewAloneTest, WithOneAttackTypeTheAttackIndexIsAlwaysZero) {
    GameData::PlayerSettings::Values settings;
    settings.attackTypes = 1;
    SetUpContent(settings);
    BuildView();
    for (int i = 0; i < 20; ++i) {
        // 7 is outside the range, so reading 0 afterwards proves that the view wrote the index
        // even though there is only one choice.
        animator->SetInteger(Game::PlayerView::RandomAttackId, 7);
        playFight.Notify(true);
        EXPECT_EQ(animator->GetInteger(Game::PlayerView::RandomAttackId), 0);
        // Consuming the trigger makes the next round depend on a new one being set.
        EXPECT_TRUE(animator->ConsumeTrigger(Game::PlayerView::WinFightId));
    }
}

TEST_F(PlayerViewAloneTest, AttackIndexStaysInRange) {
    SetUpContent();
    BuildView();
    bool seen[3] = {};
    // With three equally likely, independent picks, the chance that 60 of them miss one index is
    // about 8 in 100 billion, so the check that all were seen does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        playFight.Notify(false);
        const int index = animator->GetInteger(Game::PlayerView::RandomAttackId);
        // These two must be ASSERTs: the index is used on the array right after them.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        seen[index] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(PlayerViewAloneTest, AWonLevelDancesHalfASecondLaterAndFacesBack) {
    SetUpContent();
    BuildView();
    board.onWin.Notify();
    StepUntil(rt, 0.5 - kSlack);
    // GetTrigger is checked on both sides of 0.5 s, which pins the start of the dance to a window
    // of three frames.
    EXPECT_FALSE(animator->GetTrigger(Game::PlayerView::DanceId));
    StepUntil(rt, 0.5 + kSlack);
    EXPECT_TRUE(animator->GetTrigger(Game::PlayerView::DanceId));
    StepUntil(rt, 0.7 + kSlack);
    EXPECT_LT(Distance(model->GetTransform().Forward(), {0, 0, -1}), 1e-3f);
}

TEST_F(PlayerViewAloneTest, DestroyingTheViewEndsItsTimersAndSequence) {
    SetUpContent();
    BuildView();
    int ends = 0;
    watch.push_back(board.onFightAnimationEnd.SubscribeWithSkip([&](bool) { ++ends; }));
    // Starts both kinds of pending work before the view goes: the fight would end at 0.8 and the
    // move would arrive at 1.2, well inside the 3 seconds stepped below.
    playFight.Notify(true);
    move.Notify(Spot(1));
    Engine::Object::Destroy(viewObject);
    viewObject = nullptr;
    StepUntil(rt, 3.0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(reached.empty());
}

TEST_F(PlayerViewTest, EqualHitPointsGiveEqualSizes) {
    SetUpContent();
    board.playerHp.SetValue(4);
    BuildPlayer();
    owned.push_back(std::make_shared<Game::EnemyEntity>(board.EnemyCtx(level, Spot(2), content.get())));
    // The player entity seeds its hit points from the spawn spot; match the enemy's 4.
    board.playerHp.SetValue(4);
    // Long enough for both models to finish scaling, so final sizes are compared.
    StepUntil(rt, 0.6);
    auto enemies = FindLive(rt, "EnemyView");
    ASSERT_EQ(enemies.size(), 1u);
    const glm::vec3 enemyScale = Child(*enemies[0], "Model")->GetTransform().LocalScale();
    EXPECT_LT(Distance(model->GetTransform().LocalScale(), enemyScale), 1e-4f);
    // 4 of the counted 12 hit points give 1 + 2 * 4 / 12, about 1.67, for fighter and enemy alike.
    const float expected = 1.0f + 2.0f * 4.0f / 12.0f;
    EXPECT_NEAR(enemyScale.y, expected, 1e-4f);
}

} // namespace
