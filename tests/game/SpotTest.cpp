/*
 * Puts spots on a small board under a camera and checks which taps they report and when their
 * visited mark shows. A press and release at a world position passes through the physics ray to
 * the spots, and a click event collects the ids of those that were hit. The marks follow another
 * path: a fight end told on the level's event is passed on to the spot concerned, which shows its
 * mark on a win. The board has to fill its unvisited list before it makes the entities, because
 * each one is told at creation whether it starts as visited.
 */
#include "game/level/LocationSpotEntity.h"
#include "game/support/BoardRig.h"
#include "game/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Game::LocationSpotEntity;
using GameTest::BoardRig;
using GameTest::BuildContent;
using GameTest::ContentOptions;
using GameTest::LevelPlan;
using Spot = const GameData::LocationSpotInfo*;

// Spot entities of Levels[0] made one by one, with the level's click and fight-end events, under the
// camera of the rig template.
class SpotBoard {
public:
    SpotBoard(const LevelPlan& level, ContentOptions options = {})
        : rig(BuildContent({level}, options)) {
        rig.AddCamera();
        const auto& spots = rig.Level(0).locationSpots;
        // The spawn and cells without neighbours are left out, so `visitedAtStart` below comes out
        // true for them. On kBoard the list holds spots 1 and 2.
        for (const auto& spot : spots)
            if (!spot->connectedSpotsIds.empty() && spot->id != level.spawnId)
                unvisited.Add(spot.get());
        follow = fightEnds.Follow(onFightEnd);
        for (const auto& spot : spots)
            entities.push_back(std::make_shared<LocationSpotEntity>(LocationSpotEntity::Ctx{
                .locationSpotInfo = spot.get(),
                .onLocationSpotClick = onClick,
                .fightEnds = fightEnds,
                .visitedAtStart = !unvisited.Contains(spot.get()),
                .contentProvider = rig.content.get(),
            }));
        handle = onClick.SubscribeWithSkip([this](Spot spot) { clicks.push_back(spot->id); });
        rig.Step(); // colliders and camera are live from their creation; one frame settles the scene
    }
    // The entities are disposed newest first while the rig and the events, which are members,
    // still exist.
    ~SpotBoard() {
        for (auto it = entities.rbegin(); it != entities.rend(); ++it)
            (*it)->Dispose();
    }
    glm::vec3 At(int id) const { return rig.Level(0).locationSpots[static_cast<std::size_t>(id)]->position; }
    // The spot must have a view. An empty cell such as 3 on kBoard has none, so its mark cannot be
    // asked for.
    Engine::GameObject* Mark(int id) const {
        return entities[static_cast<std::size_t>(id)]->View()->VisitedMark();
    }

    BoardRig rig;
    Engine::ObservableList<Spot> unvisited;
    Vessik::Reactive::ReactiveEvent<Spot> onClick;
    Vessik::Reactive::ReactiveEvent<bool, Spot> onFightEnd;
    Game::SpotEvent<bool> fightEnds;
    Engine::DisposableHandle follow;
    std::vector<std::shared_ptr<LocationSpotEntity>> entities;
    std::vector<int> clicks;
    Engine::DisposableHandle handle;
};

// Spawn 0, enemies 1 and 2, an empty cell 3.
const LevelPlan kBoard{
    0, {{5, {0, 0, 0}, {1, 2}}, {3, {4, 0, 0}, {0}}, {3, {-4, 0, 4}, {0}}, {9, {8, 0, 8}, {}}}};

TEST(SpotTaps, AReleaseOverASpotFiresOneClickForThatSpotAlone) {
    SpotBoard board(kBoard);
    board.rig.Tap(board.At(1));
    EXPECT_EQ(board.clicks, (std::vector<int>{1}));
    board.rig.Step(5);
    EXPECT_EQ(board.clicks, (std::vector<int>{1})) << "a release counts in its own frame only";
    // The spawn counts as visited from the start and still reports its click.
    board.rig.Tap(board.At(0));
    EXPECT_EQ(board.clicks, (std::vector<int>{1, 0})) << "the spot itself filters nothing";
}

TEST(SpotTaps, PressAndHoldFiresNothingUntilTheRelease) {
    SpotBoard board(kBoard);
    board.rig.Press(board.At(2));
    // A press held for 30 frames must not count as a click, however long it lasts.
    board.rig.Step(30);
    EXPECT_TRUE(board.clicks.empty());
    board.rig.Release(board.At(2));
    board.rig.Step();
    EXPECT_EQ(board.clicks, (std::vector<int>{2}));
}

TEST(SpotTaps, ReleaseBesideEverySpotFiresNothing) {
    SpotBoard board(kBoard);
    // The point (2,0,-3) lies about 3.6 units from both spot 0 and spot 1, the nearest ones, so
    // the ray should hit no spot.
    board.rig.Tap(glm::vec3(2.0f, 0.0f, -3.0f));
    EXPECT_TRUE(board.clicks.empty());
}

TEST(SpotTaps, AColliderOnAChildOfTheSpotDoesNotFire) {
    ContentOptions options;
    // The option moves the collider from the spot's own object to a child of it. The ray can still
    // hit it, but the spot does not take that hit as its own.
    options.spotColliderOnChild = true;
    SpotBoard board(kBoard, options);
    board.rig.Tap(board.At(1));
    EXPECT_TRUE(board.clicks.empty());
}

TEST(SpotTaps, OnlyTheFirstFiveCollidersOnTheRayAreSeen) {
    // Six spots strung along one ray from the camera (the rig template's camera sits at (0, 30, -20)
    // looking at the origin); their colliders join the physics world in id order.
    const glm::vec3 camera(0.0f, 30.0f, -20.0f);
    LevelPlan level{0, {}};
    for (int i = 0; i < 6; ++i) {
        // t runs from 0.5 to 1.0, so spot 0 stands halfway to the origin at (0,15,-10) and spot 5
        // at the origin itself.
        const float t = 0.5f + 0.1f * static_cast<float>(i);
        // Every spot gets a neighbour, spot 0 lists 1 and the others list 0, because a spot
        // without any would be an empty cell with no view to hit.
        level.spots.push_back({1, camera + t * (glm::vec3(0.0f) - camera), {i == 0 ? 1 : 0}});
    }
    SpotBoard board(level);
    board.rig.Tap(board.At(5));
    // The tap is aimed at spot 5, yet the ray passes through all six. The first five take up the
    // hits that are looked at and each reports a click, so the spot aimed at stays silent.
    EXPECT_EQ(board.clicks, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SpotViews, EmptyCellHasNoViewAndMarksFollowTheUnvisitedList) {
    SpotBoard board(kBoard);
    // Cell 3 has no neighbours, so it gets an entity but no view, and it counts as visited. That
    // is why three "Spot" objects are found for four entities.
    EXPECT_EQ(board.entities[3]->View(), nullptr);
    EXPECT_EQ(board.rig.Named("Spot").size(), 3u);
    EXPECT_TRUE(board.entities[3]->IsVisited().Value());
    EXPECT_TRUE(board.Mark(0)->ActiveSelf()) << "the spawn cell shows its mark from the start";
    EXPECT_FALSE(board.Mark(1)->ActiveSelf());
    EXPECT_FALSE(board.Mark(2)->ActiveSelf());
}

TEST(SpotViews, AWonFightMarksItsSpotAndALostOneLeavesTheMarkHidden) {
    SpotBoard board(kBoard);
    const auto& spots = board.rig.Level(0).locationSpots;
    // A lost fight is told first, so the mark of spot 2 is seen to stay hidden before any win is
    // told.
    board.onFightEnd.Notify(false, spots[2].get());
    EXPECT_FALSE(board.Mark(2)->ActiveSelf());
    board.onFightEnd.Notify(true, spots[1].get());
    EXPECT_TRUE(board.Mark(1)->ActiveSelf());
    EXPECT_FALSE(board.Mark(2)->ActiveSelf());
}

TEST(SpotViews, DisposalDestroysTheViewAndEndsItsTapCheck) {
    SpotBoard board(kBoard);
    const std::size_t before = board.rig.LiveObjects();
    // The entity stays in the list, and the board's destructor disposes it a second time, so
    // Dispose has to bear being called twice.
    board.entities[1]->Dispose();
    board.rig.Tap(board.At(1));
    // The place of the disposed spot is tapped, and neither it nor a neighbouring spot may answer.
    EXPECT_TRUE(board.clicks.empty());
    EXPECT_EQ(board.rig.LiveObjects(), before - 2) << "the spot and its visited mark";
}

} // namespace
