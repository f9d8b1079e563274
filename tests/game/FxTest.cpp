/*
 * Runs one set of timing and placement checks against two fight effects through their common base
 * class. A fight start leads to an effect that appears after 0.8 s and is gone at 3.0 s, and the
 * tests look for it by object name among the live objects. A won fight places it over the fought
 * spot and a lost one over the fighter's position at that moment, two units up in both cases.
 * Disposal has to end waiting and visible effects alike.
 */
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "game/fx/FightBloodFxEntity.h"
#include "game/fx/FightKickFxEntity.h"
#include "game/support/FighterFixtures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace FighterFixtures;
using GameData::LocationSpotInfo;

constexpr double kSlack = 1.5 * kFrame;

struct FxKind {
    // Serves twice: as the name of the object Shown looks for and as the suffix of the test's
    // name, where GoogleTest allows only letters, digits and underscores.
    const char* name;
    std::function<std::shared_ptr<Game::FightFxEntityBase>(const Game::FightFxEntityBase::Ctx&)> make;
};

std::string KindName(const ::testing::TestParamInfo<FxKind>& info) {
    return info.param.name;
}

class FxTest : public ::testing::TestWithParam<FxKind> {
protected:
    void SetUp() override {
        std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
        levels.push_back(
            MakeLevel(0, {{0, 5, {0, 0, 0}, {1}}, {1, 3, {4, 0, 0}, {0}}, {2, 3, {0, 0, 4}, {0}}}));
        content = MakeContent(std::move(levels));
        level = content->Levels()[0];
        fx = GetParam().make(Game::FightFxEntityBase::Ctx{.playerPosition = board.playerPosition,
                                                          .onFightStart = board.onFightStart,
                                                          .contentProvider = content.get()});
    }
    // Also runs after tests that have already disposed the effect, so a second Dispose must do no
    // harm.
    void TearDown() override { fx->Dispose(); }

    std::vector<Engine::GameObject*> Shown() { return FindLive(rt, GetParam().name); }
    const LocationSpotInfo* Spot(int id) const { return level->locationSpots[id].get(); }

    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    const GameData::LevelInfo* level = nullptr;
    Board board;
    std::shared_ptr<Game::FightFxEntityBase> fx;
};

TEST_P(FxTest, AWonFightShowsTheEffectAboveTheSpotFromPointEightToThreeSeconds) {
    board.onFightStart.Notify(true, Spot(1));
    StepUntil(rt, 0.8 - kSlack);
    EXPECT_TRUE(Shown().empty());
    StepUntil(rt, 0.8 + kSlack);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(glm::length(shown[0]->GetTransform().Position() - glm::vec3(4, 2, 0)), 1e-5f);
    StepUntil(rt, 3.0 - kSlack);
    EXPECT_EQ(Shown().size(), 1u);
    StepUntil(rt, 3.0 + kSlack);
    EXPECT_TRUE(Shown().empty());
}

TEST_P(FxTest, ALostFightShowsItAboveWhereTheFighterStoppedThen) {
    board.playerPosition.SetValue({3, 0, 0.5f});
    board.onFightStart.Notify(false, Spot(1));
    board.playerPosition.SetValue({9, 9, 9}); // read at the fight start, not when shown
    StepUntil(rt, 1.0);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(glm::length(shown[0]->GetTransform().Position() - glm::vec3(3, 2, 0.5f)), 1e-5f);
}

TEST_P(FxTest, OverlappingFightsRemoveOnlyTheirOwnEffects) {
    board.onFightStart.Notify(true, Spot(1));
    StepUntil(rt, 1.0);
    // The first effect lives from 0.8 to 3.0 s and this one from about 1.8 to 4.0 s, so both are
    // up at 2.0 s and only this one just after 3.0 s.
    board.onFightStart.Notify(true, Spot(2));
    StepUntil(rt, 2.0);
    ASSERT_EQ(Shown().size(), 2u);
    StepUntil(rt, 3.0 + kSlack);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(glm::length(shown[0]->GetTransform().Position() - glm::vec3(0, 2, 4)), 1e-5f);
    StepUntil(rt, 4.0 + kSlack);
    EXPECT_TRUE(Shown().empty());
}

TEST_P(FxTest, DisposingBeforeTheEffectAppearsCreatesNone) {
    board.onFightStart.Notify(true, Spot(1));
    StepUntil(rt, 0.5);
    fx->Dispose();
    StepUntil(rt, 4.0);
    EXPECT_TRUE(Shown().empty());
    board.onFightStart.Notify(true, Spot(1));
    // A fight announced at 4.0 s would show its effect at 4.8 s, so this looks while it would be
    // visible.
    StepUntil(rt, 5.0);
    EXPECT_TRUE(Shown().empty());
}

TEST_P(FxTest, DisposingWhileShownDestroysTheEffectAtOnce) {
    board.onFightStart.Notify(true, Spot(1));
    StepUntil(rt, 1.0);
    ASSERT_EQ(Shown().size(), 1u);
    fx->Dispose();
    EXPECT_TRUE(Shown().empty());
    // Steps past 3.0 s, when the removal would have come due for an effect already destroyed.
    StepUntil(rt, 4.0);
}

// The five tests run once for each kind, ten in all. A further kind needs only an entry here if it
// keeps the same times and height.
INSTANTIATE_TEST_SUITE_P(
    Effects, FxTest,
    ::testing::Values(
        FxKind{"FightKickFx",
               [](const Game::FightFxEntityBase::Ctx& ctx) -> std::shared_ptr<Game::FightFxEntityBase> {
                   return std::make_shared<Game::FightKickFxEntity>(ctx);
               }},
        FxKind{"FightBloodFx",
               [](const Game::FightFxEntityBase::Ctx& ctx) -> std::shared_ptr<Game::FightFxEntityBase> {
                   return std::make_shared<Game::FightBloodFxEntity>(ctx);
               }}),
    KindName);

} // namespace
