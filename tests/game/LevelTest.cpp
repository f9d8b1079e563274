/*
 * Builds small boards through BoardRig and checks what a level puts into the scene, in which
 * order, and how it is taken down again. Each test turns a LevelPlan into content, calls
 * BuildLevel with a level number in that content and a running index, then finds the created
 * objects by name. The running index, not the level number, picks the biome and the tutorial. The
 * disposal test relies on a shared list of destroyed objects, which has to be cleared just before
 * the level goes.
 */
#include "game/support/BoardRig.h"
#include "game/support/ContentFixture.h"
#include "game/support/DestroyProbe.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameTest::BoardRig;
using GameTest::BuildContent;
using GameTest::ContentOptions;
using GameTest::DestroyProbe;
using GameTest::LevelPlan;

// 0 spawn; 1 and 4 list each other; 2 lists 1 only (1 does not list 2); 3 lists the empty cell 5;
// 6 lists itself and 0.
const LevelPlan kBoard{0,
                       {{5, {0, 0, 0}, {1}},
                        {2, {4, 0, 0}, {4, 0}},
                        {2, {4, 0, 4}, {1}},
                        {2, {8, 0, 4}, {5, 4}},
                        {2, {8, 0, 0}, {1, 3}},
                        {7, {12, 0, 0}, {}},
                        {2, {0, 0, 8}, {6, 0}}}};

// Turns each road into one line of text, in the order the rig lists them, so a single comparison
// covers position, direction, length and build order. The road from (0,0) to (4,0) sits at its
// midpoint, points along +x and is stretched to 4 on its z scale: "(2,0) fwd 10,0 len 4".
std::vector<std::string> RoadsOf(const BoardRig& rig) {
    std::vector<std::string> roads;
    for (Engine::GameObject* road : rig.Named("Road")) {
        const Engine::Transform& t = road->GetTransform();
        const glm::vec3 p = glm::round(t.Position());
        // Rounds to tenths to absorb rotation error; adding zero turns a negative zero into a
        // plain one.
        const glm::vec3 f = glm::round(t.Forward() * 10.0f) / 10.0f + glm::vec3(0.0f);
        roads.push_back("(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.z)) + ") fwd " +
                        std::to_string(int(f.x * 10)) + "," + std::to_string(int(f.z * 10)) + " len " +
                        std::to_string(int(std::round(t.LocalScale().z))));
    }
    return roads;
}

// Walks the spots by id and each spot's links as listed; a pair already joined from the other side
// gets no second road. Road 3-4 runs from (8,4) to (8,0), so it faces -z. The link of 6 to itself
// still gives a road, of length 0.
TEST(LevelAssembly, OneRoadPerJoinedPairFacingTheLargerIdInTheOrderFirstListed) {
    BoardRig rig(BuildContent({kBoard}));
    rig.BuildLevel(0, 0);
    // 0-1, 1-4, 1-2 (listed by 2 alone), 3-4 (3's link to the empty cell 5 is skipped), 6-6, 0-6.
    EXPECT_EQ(RoadsOf(rig), (std::vector<std::string>{
                                "(2,0) fwd 10,0 len 4",
                                "(6,0) fwd 10,0 len 4",
                                "(4,2) fwd 0,10 len 4",
                                "(8,2) fwd 0,-10 len 4",
                                "(0,8) fwd 0,10 len 0",
                                "(0,4) fwd 0,10 len 8",
                            }));
}

// Of seven cells one is empty, which leaves six spots; the spawn holds the player, which leaves
// five enemies and five unvisited spots.
TEST(LevelAssembly, EveryCellHasASpotEntityEveryEnemySpotAnEnemyAndTheSpawnNone) {
    BoardRig rig(BuildContent({kBoard}));
    Game::LevelEntity& level = rig.BuildLevel(0, 0);
    EXPECT_EQ(rig.Named("Spot").size(), 6u) << "the empty cell has no view";
    EXPECT_EQ(rig.Named("Enemy").size(), 5u);
    EXPECT_EQ(rig.Named("Player").size(), 1u);
    EXPECT_EQ(rig.Named("CameraRig").size(), 1u);
    EXPECT_EQ(level.UnvisitedLocationSpots().Count(), 5u);
    EXPECT_EQ(level.CurrentPlayerLocationSpot().Value(), &rig.Level(0).spawnSpot);
}

// A row of `spots` spots, each joined both ways to the next, the fighter at the first.
LevelPlan Row(int spots) {
    LevelPlan plan{0, {}};
    // The end spots have one neighbour and the others two: Row(3) gives the links {1}, {0,2} and
    // {1}.
    for (int i = 0; i < spots; ++i) {
        std::vector<int> links;
        if (i > 0)
            links.push_back(i - 1);
        if (i + 1 < spots)
            links.push_back(i + 1);
        plan.spots.push_back({i == 0 ? 10 : 1, {4.0f * static_cast<float>(i), 0, 0}, links});
    }
    return plan;
}

// A tap sets the target and sets the fighter off: what hears either is the same on any board, so the
// tap costs the board nothing.
TEST(LevelAssembly, TheTargetAndTheFightersStateHaveAsManyListenersOnABoardOfThreeAsOfForty) {
    // Filled as target and state for three spots, then target and state for forty, so entries 0
    // and 2 belong together, as do 1 and 3.
    std::vector<std::size_t> counts;
    for (const int spots : {3, 40}) {
        BoardRig rig(BuildContent({Row(spots)}));
        const Game::LevelEntity& level = rig.BuildLevel(0, 0);
        counts.push_back(level.TargetLocationSpot().SubscriberCount());
        counts.push_back(level.CurrentPlayerState().SubscriberCount());
    }
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(counts[1], counts[3]);
}

TEST(LevelAssembly, LevelStartFiresOnceBeforeAnyBoardPartExists) {
    BoardRig rig(BuildContent({kBoard}));
    // One element is added per firing, so the expected single 0 proves both that the trigger fired
    // once and that no part existed yet. The subscription must precede BuildLevel, which fires it.
    std::vector<std::size_t> partsAtStart;
    auto handle = rig.onStart.Subscribe([&] {
        partsAtStart.push_back(rig.Named("CameraRig").size() + rig.Named("Spot").size() +
                               rig.Named("Player").size());
    });
    rig.BuildLevel(0, 0);
    EXPECT_EQ(partsAtStart, (std::vector<std::size_t>{0}));
}

// The expected biome is index / 5 modulo the number of bioms: with three, index 14 gives 2 and
// index 15 wraps to 0. A tutorial is expected only while the index is below the number of
// tutorials, so with three, index 2 shows Tutorial2 and index 3 shows none.
struct ChoiceCase {
    int bioms;
    int tutorials;
    int index;
    const char* biome;
    const char* tutorial;
};

class LevelScenery : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelScenery, BiomeEveryFiveLevelsAndATutorialOnTheFirstPassOnly) {
    const ChoiceCase& c = GetParam();
    ContentOptions options;
    options.bioms = c.bioms;
    options.tutorials = c.tutorials;
    BoardRig rig(BuildContent({kBoard, kBoard}, options));
    // The content has two levels, so the level number alternates while the full index is passed on
    // for the scenery.
    Game::LevelEntity& level = rig.BuildLevel(static_cast<std::size_t>(c.index % 2), c.index);
    ASSERT_NE(level.LevelBiom(), nullptr);
    EXPECT_EQ(level.LevelBiom()->Name(), c.biome);
    EXPECT_EQ(glm::length(level.LevelBiom()->GetTransform().Position()), 0.0f);
    // Stays "none" when no hint is found, which is also the outcome when the case has no tutorials
    // and the loop never runs.
    std::string shown = "none";
    for (int i = 0; i < c.tutorials; ++i)
        for (Engine::GameObject* hint : rig.Named("Tutorial" + std::to_string(i))) {
            shown = hint->Name();
            EXPECT_EQ(hint->GetTransform().Parent(), &rig.uiRoot->GetTransform());
            EXPECT_EQ(hint->GetTransform().LocalPosition(), glm::vec3(10.0f * float(i + 1), 20.0f, 0.0f))
                << "the hint keeps its own placement under the UI root";
        }
    EXPECT_EQ(shown, c.tutorial);
}

INSTANTIATE_TEST_SUITE_P(
    Indices, LevelScenery,
    testing::Values(ChoiceCase{2, 3, 0, "Biome0", "Tutorial0"}, ChoiceCase{2, 3, 2, "Biome0", "Tutorial2"},
                    ChoiceCase{2, 3, 3, "Biome0", "none"}, ChoiceCase{2, 3, 4, "Biome0", "none"},
                    ChoiceCase{2, 3, 5, "Biome1", "none"}, ChoiceCase{2, 3, 9, "Biome1", "none"},
                    ChoiceCase{2, 3, 10, "Biome0", "none"}, ChoiceCase{3, 0, 15, "Biome0", "none"},
                    ChoiceCase{3, 0, 14, "Biome2", "none"}));

TEST(LevelTutorial, TheFirstTakenTapHidesTheHintAndARefusedOneKeepsIt) {
    ContentOptions options;
    options.tutorials = 1;
    BoardRig rig(BuildContent({kBoard}, options));
    rig.BuildLevel(0, 0);
    rig.Step();
    ASSERT_EQ(rig.Named("Tutorial0").size(), 1u);
    // The hint is switched off rather than destroyed, so this pointer can still be asked after the
    // last tap.
    Engine::GameObject* hint = rig.Named("Tutorial0")[0];
    rig.Tap(glm::vec3(20.0f, 0.0f, 20.0f)); // beside the board
    EXPECT_TRUE(hint->ActiveSelf());
    rig.Tap(rig.Level(0).locationSpots[3]->position); // not joined to the spawn: refused
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(rig.level->TargetLocationSpot().Value(), nullptr);
    // The spawn lists spot 1, so this tap is taken: it sets the target and hides the hint within
    // the same call.
    rig.Tap(rig.Level(0).locationSpots[1]->position);
    EXPECT_NE(rig.level->TargetLocationSpot().Value(), nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST(LevelDisposal, TakesTheWholeBoardDownPartsFirstAndTheBiomeLast) {
    ContentOptions options;
    options.tutorials = 1;
    options.destroyProbes = true;
    BoardRig rig(BuildContent({{0, {{5, {0, 0, 0}, {1}}, {2, {4, 0, 0}, {0}}}}}, options));
    // Counted before the build, so objects the rig itself owns do not matter; disposal must return
    // to exactly this number.
    const std::size_t before = rig.LiveObjects();
    rig.BuildLevel(0, 0);
    rig.Step();
    ASSERT_GT(rig.LiveObjects(), before);
    // Drops anything destroyed before this point, so the list below holds only what the disposal
    // does.
    DestroyProbe::Destroyed().clear();
    rig.DisposeLevel();
    EXPECT_EQ(rig.LiveObjects(), before);
    // Newest first: tutorial, effects (none shown), enemy, player, road (with its arrows), spots, camera,
    // then the biome in the level's own clean-up.
    EXPECT_EQ(DestroyProbe::Destroyed(),
              (std::vector<std::string>{"Tutorial0", "Enemy", "Player", "Arrows", "Road", "Spot", "Spot",
                                        "CameraRig", "Biome0"}));
}

} // namespace
