/*
 * Checks the number, height and visibility of the labels over a fighter and two enemies. The
 * labels are never made directly: creating the player and enemy entities brings them along, and
 * the fixture then collects them from the runtime. From there the tests change the shared hit
 * points or announce results on the board and read back text, local height and active state.
 */
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/enemy/EnemyEntity.h"
#include "game/hpinfo/HpInfoEntity.h"
#include "game/player/PlayerEntity.h"
#include "game/support/FighterFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace FighterFixtures;
using GameData::LocationSpotInfo;

// Counted total 20: spawn 5, enemies 5 and 10.
std::vector<SpotCell> LabelLevel() {
    return {
        {0, 5, {0, 0, 0}, {1, 2}},
        {1, 5, {4, 0, 0}, {0}},
        {2, 10, {0, 0, 4}, {0}},
    };
}

// The inner bracket is the model's scale, the rest the label's place above it. With the level's
// total of 20, 5 points give 2 * 1.5 + 1 = 4, 10 give 5 and 15 give 6.
float Height(int hp) {
    return 2.0f * (1.0f + 2.0f * static_cast<float>(hp) / 20.0f) + 1.0f;
}

class HpInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
        levels.push_back(MakeLevel(0, LabelLevel()));
        content = MakeContent(std::move(levels));
        level = content->Levels()[0];
        // The player comes first and the enemies follow in id order, because label 0 is read as
        // the player's and labels 1 and 2 as those of enemies 1 and 2.
        owned.push_back(std::make_shared<Game::PlayerEntity>(board.PlayerCtx(level, content.get())));
        for (int id : {1, 2})
            owned.push_back(
                std::make_shared<Game::EnemyEntity>(board.EnemyCtx(level, Spot(id), content.get())));
        labels = FindLive(rt, "HpLabel");
        ASSERT_EQ(labels.size(), 3u); // player, enemy 1, enemy 2
    }
    void TearDown() override {
        for (auto& e : owned)
            e->Dispose();
    }

    const LocationSpotInfo* Spot(int id) const { return level->locationSpots[id].get(); }
    std::string Text(int label) const { return labels[label]->GetComponent<Engine::Text>()->text; }
    float LabelY(int label) const { return labels[label]->GetTransform().LocalPosition().y; }

    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    const GameData::LevelInfo* level = nullptr;
    Board board;
    std::vector<std::shared_ptr<Vessik::Framework::BaseDisposable>> owned;
    std::vector<Engine::GameObject*> labels;
};

TEST_F(HpInfoTest, LabelsStartWithTheNumberAtTheHeightOfTheirScale) {
    const int hp[] = {5, 5, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(i), std::to_string(hp[i])) << i;
        EXPECT_NEAR(LabelY(i), Height(hp[i]), 1e-5f) << i; // no animation: already there
        EXPECT_EQ(labels[i]->GetTransform().LocalPosition().x, 0.0f);
        EXPECT_EQ(labels[i]->GetTransform().LocalPosition().z, 0.0f);
    }
}

TEST_F(HpInfoTest, ThePlayersLabelChangesAtOnceAndRisesOverHalfASecond) {
    board.playerHp.SetValue(15);
    EXPECT_EQ(Text(0), "15");
    // The rise goes from 4 to 6; halfway through, the bounds 4.1 and 5.9 rule out both a label
    // that has not moved and one that jumped.
    StepUntil(rt, 0.25);
    EXPECT_GT(LabelY(0), Height(5) + 0.1f);
    EXPECT_LT(LabelY(0), Height(15) - 0.1f);
    StepUntil(rt, 0.5 + 2 * kFrame);
    EXPECT_NEAR(LabelY(0), Height(15), 1e-4f);
    // Enemies' labels never move.
    EXPECT_NEAR(LabelY(1), Height(5), 1e-5f);
    EXPECT_NEAR(LabelY(2), Height(10), 1e-5f);
}

TEST_F(HpInfoTest, TheHeightFormulaCountsOnlyY) {
    // Twice the scale's y plus 1: 2 * 1 + 1 = 3. The 9s in x and z must leave no trace.
    EXPECT_EQ(Game::HpInfoEntity::LabelHeight({9, 1, 9}), glm::vec3(0, 3, 0));
    EXPECT_EQ(Game::HpInfoEntity::LabelHeight({1, 3, 1}), glm::vec3(0, 7, 0));
}

TEST_F(HpInfoTest, LabelsHideOnAWonLevelAndOnEveryLostFight) {
    struct Case {
        const char* name;
        std::function<void(Board&, const GameData::LevelInfo&)> act;
        bool hidden;
    };
    const Case cases[] = {
        {"won fight",
         [](Board& b, const GameData::LevelInfo& l) { b.onFightEnd.Notify(true, l.locationSpots[1].get()); },
         false},
        {"lost fight elsewhere",
         [](Board& b, const GameData::LevelInfo& l) { b.onFightEnd.Notify(false, l.locationSpots[2].get()); },
         true},
        {"won level", [](Board& b, const GameData::LevelInfo&) { b.onWin.Notify(); }, true},
    };
    for (const Case& c : cases) {
        // The cases share one set of labels, so they are shown again first; otherwise the won
        // level would pass on the hiding left by the lost fight.
        for (auto* label : labels)
            label->SetActive(true);
        c.act(board, *level);
        // The lost fight is on spot 2, yet the labels of the player and enemy 1 must go too.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(labels[i]->ActiveSelf(), !c.hidden) << c.name << " label " << i;
    }
}

} // namespace
