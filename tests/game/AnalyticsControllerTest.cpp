#include "engine/core/Runtime.h"
#include "game/analytics/AnalyticsControllerEntity.h"

#include "engine/reactive/ObservableValue.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "framework/reactive/ReactiveTrigger.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::AnalyticsEventRecord;
using Engine::AnalyticsParameters;

class AnalyticsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.services.SetAnalytics(&service);
        entity = std::make_shared<Game::AnalyticsControllerEntity>(Game::AnalyticsControllerEntity::Ctx{
            .onLevelStart = onLevelStart,
            .onLevelComplete = onLevelWin,
            .onLevelFailed = onLevelLoss,
            .levelIndex = levelIndex,
        });
    }
    void TearDown() override { entity->Dispose(); }

    static AnalyticsEventRecord Sent(int batch, const std::string& name, int level) {
        return AnalyticsEventRecord{batch, name, AnalyticsParameters{{"level", level}}};
    }

    Engine::Runtime runtime;
    Engine::LocalAnalyticsService service;
    Vessik::Reactive::ReactiveTrigger onLevelStart;
    Vessik::Reactive::ReactiveTrigger onLevelWin;
    Vessik::Reactive::ReactiveTrigger onLevelLoss;
    Engine::ObservableValue<int> levelIndex{0};
    std::shared_ptr<Game::AnalyticsControllerEntity> entity;
};

TEST_F(AnalyticsControllerTest, ReportsNothingUntilATriggerFires) {
    EXPECT_TRUE(service.SentEvents().empty());
    EXPECT_EQ(service.SendCount(), 0);
}

// Each report is followed by exactly one send: the n-th event travels alone in the n-th batch, and
// its parameters hold only "level" (the dictionary is cleared between reports).
TEST_F(AnalyticsControllerTest, PlaysOfARunReportTheRunningLevelNumberEachInItsOwnSend) {
    onLevelStart.Notify(); // first level of a fresh profile
    onLevelLoss.Notify();  // lost ...
    onLevelStart.Notify(); // ... and restarted
    onLevelWin.Notify();   // won ...
    levelIndex.SetValue(1);
    onLevelStart.Notify(); // ... and continued
    const std::vector<AnalyticsEventRecord> expected{
        Sent(1, "level_start", 1),    Sent(2, "level_fail", 1),  Sent(3, "level_start", 1),
        Sent(4, "level_complete", 1), Sent(5, "level_start", 2),
    };
    EXPECT_EQ(service.SentEvents(), expected);
    EXPECT_EQ(service.SendCount(), 5);
    EXPECT_EQ(service.BufferedCount(), 0u);
}

TEST_F(AnalyticsControllerTest, LevelNumberKeepsRisingPastTheAuthoredList) {
    struct Case {
        int levelIndex;
        int reported;
    };
    // With ten authored levels the 13th play is index 12. The game's last index reports the largest
    // number; an index past it (which the game never makes) reports the same instead of wrapping.
    const Case cases[] = {{0, 1}, {9, 10}, {12, 13}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        service.ClearSentEvents();
        levelIndex.SetValue(c.levelIndex);
        onLevelWin.Notify();
        ASSERT_EQ(service.SentEvents().size(), 1u) << "index " << c.levelIndex;
        EXPECT_EQ(service.SentEvents()[0].name, "level_complete");
        EXPECT_EQ(service.SentEvents()[0].parameters, (AnalyticsParameters{{"level", c.reported}}))
            << "index " << c.levelIndex;
    }
}

TEST_F(AnalyticsControllerTest, DisposedControllerReportsNothing) {
    entity->Dispose();
    onLevelStart.Notify();
    onLevelWin.Notify();
    onLevelLoss.Notify();
    EXPECT_TRUE(service.SentEvents().empty());
    EXPECT_EQ(service.SendCount(), 0);
}

// Subscribers of a shared trigger run in subscription order: a listener that subscribed before the
// controller (the game flow) sees the trigger before the report is sent.
TEST_F(AnalyticsControllerTest, ReportsAfterEarlierSubscribersOfTheTrigger) {
    entity->Dispose();
    std::vector<std::string> order;
    auto earlier =
        onLevelWin.Subscribe([&] { order.push_back("earlier:" + std::to_string(service.SendCount())); });
    entity = std::make_shared<Game::AnalyticsControllerEntity>(Game::AnalyticsControllerEntity::Ctx{
        .onLevelStart = onLevelStart,
        .onLevelComplete = onLevelWin,
        .onLevelFailed = onLevelLoss,
        .levelIndex = levelIndex,
    });
    auto later =
        onLevelWin.Subscribe([&] { order.push_back("later:" + std::to_string(service.SendCount())); });
    onLevelWin.Notify();
    EXPECT_EQ(order, (std::vector<std::string>{"earlier:0", "later:1"}));
    earlier->Dispose();
    later->Dispose();
}

} // namespace
