/*
 * Checks how enemies turn, vanish and dance in answer to the board's shared values and events. The
 * fixture builds a three-spot level, puts the fighter on the spawn and creates one enemy for each
 * of the other two spots; the tests then set a target or announce a fight and step the runtime to
 * moments around the expected change. An enemy reacts to a fight only when the event carries the
 * address of its own spot record.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/enemy/EnemyEntity.h"
#include "game/enemy/EnemyView.h"
#include "game/support/FighterFixtures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace {

using namespace FighterFixtures;
using GameData::LocationSpotInfo;

// Margin for checks just before and just after a timed change: one and a half frames, so a clock
// that moves in whole frames does not put the check on the wrong side.
constexpr double kSlack = 1.5 * kFrame;

// Spawn 0 at the origin (5 hp); enemy 1 (3 hp) to the right, enemy 2 (5 hp) behind.
std::vector<SpotCell> EnemyLevel() {
    // The hit points add up to 5 + 3 + 5 = 13, the divisor in the scale checks: enemy 1 gets 1 + 2
    // * 3 / 13, about 1.46, and enemy 2 gets 1 + 2 * 5 / 13, about 1.77.
    return {
        {0, 5, {0, 0, 0}, {1, 2}},
        {1, 3, {4, 0, 0}, {0}},
        {2, 5, {0, 0, -4}, {0}},
    };
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
        levels.push_back(MakeLevel(0, EnemyLevel()));
        content = MakeContent(std::move(levels));
        level = content->Levels()[0];
        board.currentPlayerLocationSpot.SetValue(&level->spawnSpot);
        for (int id : {1, 2})
            enemies.push_back(
                std::make_shared<Game::EnemyEntity>(board.EnemyCtx(level, Spot(id), content.get())));
        // The tests count on FindLive returning the views in creation order: index 0 is the enemy
        // on spot 1 and index 1 the one on spot 2, while Spot takes the id itself.
        views = FindLive(rt, "EnemyView");
        ASSERT_EQ(views.size(), 2u);
    }
    void TearDown() override {
        for (auto& e : enemies)
            e->Dispose();
    }

    const LocationSpotInfo* Spot(int id) const { return level->locationSpots[id].get(); }
    Engine::GameObject& Model(int enemy) const { return *Child(*views[enemy], "Model"); }
    Engine::Animator& AnimatorOf(int enemy) const { return *Model(enemy).GetComponent<Engine::Animator>(); }
    glm::vec3 Forward(int enemy) const { return Model(enemy).GetTransform().Forward(); }

    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    const GameData::LevelInfo* level = nullptr;
    Board board;
    std::vector<std::shared_ptr<Game::EnemyEntity>> enemies;
    std::vector<Engine::GameObject*> views;
};

TEST_F(EnemyTest, EnemiesStandOnTheirSpotsFacingBack) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(Distance(views[i]->GetTransform().Position(), Spot(i + 1)->position), 1e-5f);
        EXPECT_LT(Distance(Forward(i), {0, 0, -1}), 1e-4f);
        EXPECT_EQ(AnimatorOf(i).TotalEventCount(), 0u);
    }
    // Sized once to their hit points: 3 and 5 of a counted total of 13.
    EXPECT_NEAR(Model(0).GetTransform().LocalScale().y, 1.0f + 2.0f * 3.0f / 13.0f, 1e-5f);
    EXPECT_NEAR(Model(1).GetTransform().LocalScale().y, 1.0f + 2.0f * 5.0f / 13.0f, 1e-5f);
}

TEST_F(EnemyTest, OnlyTheTargetedEnemyTurnsTowardTheFighter) {
    board.targetLocationSpot.SetValue(Spot(1));
    StepUntil(rt, 0.2 + kSlack);
    EXPECT_LT(Distance(Forward(0), {-1, 0, 0}), 1e-3f);
    EXPECT_LT(Distance(Forward(1), {0, 0, -1}), 1e-4f);

    // Another target does not turn the first back; the second faces the fighter's spot.
    board.targetLocationSpot.SetValue(Spot(2));
    StepUntil(rt, 0.6);
    EXPECT_LT(Distance(Forward(0), {-1, 0, 0}), 1e-3f);
    EXPECT_LT(Distance(Forward(1), {0, 0, 1}), 1e-3f);
}

TEST_F(EnemyTest, AFightThePlayerWinsMakesTheEnemyVanish) {
    board.onFightStart.Notify(true, Spot(1));
    EXPECT_TRUE(AnimatorOf(0).GetTrigger(Game::EnemyView::WinFightId));
    EXPECT_EQ(AnimatorOf(1).TotalEventCount(), 0u); // the other enemy is untouched
    StepUntil(rt, 0.8 - kSlack);
    EXPECT_TRUE(views[0]->ActiveSelf());
    StepUntil(rt, 0.8 + kSlack);
    EXPECT_FALSE(views[0]->ActiveSelf());
    EXPECT_TRUE(views[1]->ActiveSelf());
    // Its hit points stay the spot's: the label inside still reads them.
    EXPECT_EQ(Child(*views[0], "HpLabel")->GetComponent<Engine::Text>()->text, "3");
    StepUntil(rt, 2.0);
    EXPECT_EQ(AnimatorOf(1).TotalEventCount(), 0u);
}

TEST_F(EnemyTest, AFightThePlayerLosesMakesTheEnemyDanceAndFaceBack) {
    board.targetLocationSpot.SetValue(Spot(1));
    StepUntil(rt, 0.3);
    // Enemies start out facing (0, 0, -1), so without this proof of a turn the facing-back check
    // at the end would pass even if nothing had moved.
    ASSERT_LT(Distance(Forward(0), {-1, 0, 0}), 1e-3f);
    // StepUntil takes absolute game time, and this fight begins after the turn, so its marks are
    // counted from here.
    const double start = rt.time.gameTime;
    board.onFightStart.Notify(false, Spot(1));
    StepUntil(rt, start + 0.8 - kSlack);
    EXPECT_FALSE(AnimatorOf(0).GetTrigger(Game::EnemyView::DanceId));
    StepUntil(rt, start + 0.8 + kSlack);
    EXPECT_TRUE(AnimatorOf(0).GetTrigger(Game::EnemyView::DanceId));
    StepUntil(rt, start + 1.0 + kSlack);
    EXPECT_LT(Distance(Forward(0), {0, 0, -1}), 1e-3f);
    EXPECT_TRUE(views[0]->ActiveSelf());
}

TEST_F(EnemyTest, TheEnemyAnswersOnlyTheFightOnItsVerySpotRecord) {
    // Same id, another record: not this enemy's fight.
    GameData::LocationSpotInfo lookalike;
    lookalike.id = 1;
    lookalike.unitsHP = 3;
    board.onFightStart.Notify(true, &lookalike);
    board.onWin.Notify();
    // Long enough to pass the 0.8 s mark, when a matched enemy would have vanished.
    StepUntil(rt, 1.5);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(AnimatorOf(i).TotalEventCount(), 0u) << i; // the won level makes nobody dance
        EXPECT_TRUE(views[i]->ActiveSelf()) << i;
    }
}

TEST_F(EnemyTest, DisposalDestroysTheView) {
    enemies[0]->Dispose();
    EXPECT_EQ(FindLive(rt, "EnemyView").size(), 1u);
    // The disposed enemy has no view left to animate; the steps run past 0.8 s so that a leftover
    // subscription or timer would act here.
    board.onFightStart.Notify(true, Spot(1));
    StepUntil(rt, 1.0);
}

} // namespace
