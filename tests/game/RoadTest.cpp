/*
 * Builds roads between the spots of small made-up levels and checks where they lie and when their
 * direction arrows appear, turn or vanish. A board object stands in for the level entity: it owns
 * the list of unvisited spots, the player's state and the fight-end events, and hands them to each
 * road it makes. The tests then change that shared state and read the arrows back from the road's
 * view as text. Order matters after a win: the spot has to leave the unvisited list before the
 * fight end is told, because the arrows are chosen from that list.
 */
#include "engine/log/LogCapture.h"
#include "game/level/LocationRoadEntity.h"
#include "game/support/BoardRig.h"
#include "game/support/ContentFixture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::LocationRoadEntity;
using Game::PlayerState;
using GameTest::BoardRig;
using GameTest::BuildContent;
using GameTest::LevelPlan;
using Spot = const GameData::LocationSpotInfo*;

// Roads of Levels[0] built one by one with the level's values, as the level entity pairs the spots.
class RoadBoard {
public:
    // Fills the unvisited list with the spots that have neighbours, leaving out the spawn. For
    // kCross, whose spawn is 2, that is 0, 1, 3 and 4.
    explicit RoadBoard(const LevelPlan& level)
        : rig(BuildContent({level})) {
        for (const auto& spot : Info().locationSpots)
            if (!spot->connectedSpotsIds.empty() && spot->id != level.spawnId)
                unvisited.Add(spot.get());
        // Links the per-spot event to the level's event, so the tests need only notify
        // `onFightEnd` for both to be told.
        follow = fightEnds.Follow(onFightEnd);
    }
    // Disposes the roads newest first. The destructor body runs before the members are destroyed,
    // so the rig, the list and the events are still there while the roads let go of them.
    ~RoadBoard() {
        for (auto it = roads.rbegin(); it != roads.rend(); ++it)
            (*it)->Dispose();
    }
    const GameData::LevelInfo& Info() const { return rig.Level(0); }
    // The id is used as the index, so this holds only while the ids of a plan equal the places of
    // its spots in the list.
    Spot S(int id) const { return Info().locationSpots[static_cast<std::size_t>(id)].get(); }
    LocationRoadEntity& Road(int id1, int id2) {
        // The road itself lives on the heap, so the reference returned stays valid when later
        // calls make the vector grow.
        roads.push_back(std::make_shared<LocationRoadEntity>(LocationRoadEntity::Ctx{
            .levelInfo = &Info(),
            .spot1 = S(id1),
            .spot2 = S(id2),
            .unvisitedLocationSpots = unvisited,
            .playerState = playerState,
            .onFightEnd = onFightEnd,
            .fightEnds = fightEnds,
            .contentProvider = rig.content.get(),
        }));
        return *roads.back();
    }
    // Where the arrows of a road stand and which way they point, or "none".
    std::string ArrowsOf(const LocationRoadEntity& road) const {
        Engine::GameObject* arrows = road.View()->Arrows();
        if (arrows == nullptr)
            return "none";
        // Rounded to tenths, and adding 0 turns a negative zero into a plain one.
        auto tenths = [](glm::vec3 v) { return glm::round(v * 10.0f) / 10.0f + glm::vec3(0.0f); };
        const glm::vec3 f = tenths(arrows->GetTransform().Forward());
        const glm::vec3 p = tenths(arrows->GetTransform().Position());
        char text[96];
        std::snprintf(text, sizeof text, "at (%.1f,%.1f,%.1f) facing (%.1f,%.1f,%.1f)", p.x, p.y, p.z, f.x,
                      f.y, f.z);
        return text;
    }

    // Declared first and so destroyed last, after the roads, events and handles that were built on
    // its content.
    BoardRig rig;
    Engine::ObservableList<Spot> unvisited;
    Engine::ObservableValue<PlayerState> playerState{PlayerState::WAITING};
    Vessik::Reactive::ReactiveEvent<bool, Spot> onFightEnd;
    Game::SpotEvent<bool> fightEnds;
    Engine::DisposableHandle follow;
    std::vector<std::shared_ptr<LocationRoadEntity>> roads;
};

TEST(RoadPlacement, SpansFromTheFirstSpotToTheSecond) {
    RoadBoard board({0, {{1, {0, 0, 0}, {1}}, {1, {4, 0, 3}, {0}}}});
    LocationRoadEntity& road = board.Road(0, 1);
    const Engine::Transform& t = road.View()->GetTransform();
    // From (0,0,0) to (4,0,3) the distance is 5, by the 3-4-5 triangle. The road sits at the
    // midpoint (2,0,1.5), is stretched to 5 along its own z, and faces (4,0,3) / 5 = (0.8,0,0.6).
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(2.0f, 0.0f, 1.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.LocalScale(), glm::vec3(1.0f, 1.0f, 5.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.Forward(), glm::vec3(0.8f, 0.0f, 0.6f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
}

// Spawn 2 in the middle: 0 - 2 - 4, plus 1 - 3 between enemies, all at distinct places.
const LevelPlan kCross{2,
                       {{1, {0, 0, 0}, {2}},
                        {1, {0, 0, 4}, {3}},
                        {9, {4, 0, 0}, {0, 4}},
                        {1, {4, 0, 4}, {1, 4}},
                        {1, {8, 0, 0}, {2, 3}}}};

TEST(RoadArrows, AtTheStartOnlyTheRoadsLeavingTheSpawnShowArrowsFacingAway) {
    RoadBoard board(kCross);
    LocationRoadEntity& r02 = board.Road(0, 2);
    LocationRoadEntity& r24 = board.Road(2, 4);
    LocationRoadEntity& r13 = board.Road(1, 3);
    // The arrows stand at the middle of the road, between x 0 and x 4, and point away from the
    // spawn. The spawn is the second spot of this road, so they face against the road's own
    // direction.
    EXPECT_EQ(board.ArrowsOf(r02), "at (2.0,0.0,0.0) facing (-1.0,0.0,0.0)");
    EXPECT_EQ(board.ArrowsOf(r24), "at (6.0,0.0,0.0) facing (1.0,0.0,0.0)");
    EXPECT_EQ(board.ArrowsOf(r13), "none");
    EXPECT_EQ(board.rig.Named("Arrows").size(), 2u);
}

TEST(RoadArrows, TransitionRemovesEveryArrowAndOtherPhasesKeepThem) {
    RoadBoard board(kCross);
    board.Road(0, 2);
    board.Road(2, 4);
    // Neither FIGHTING nor the return to WAITING touches the arrows; the change to TRANSITION
    // clears them.
    board.playerState.SetValue(PlayerState::FIGHTING);
    board.playerState.SetValue(PlayerState::WAITING);
    EXPECT_EQ(board.rig.Named("Arrows").size(), 2u);
    board.playerState.SetValue(PlayerState::TRANSITION);
    EXPECT_TRUE(board.rig.Named("Arrows").empty());
}

TEST(RoadArrows, AWonFightShowsArrowsTowardUnvisitedNeighboursAndWarnsOncePerRoad) {
    RoadBoard board(kCross);
    LocationRoadEntity& r02 = board.Road(0, 2);
    LocationRoadEntity& r24 = board.Road(2, 4);
    LocationRoadEntity& r34 = board.Road(3, 4);
    LocationRoadEntity& r13 = board.Road(1, 3);
    // The fighter goes 2 -> 4: the spot leaves the list at arrival, then the fight is won.
    board.playerState.SetValue(PlayerState::TRANSITION);
    // Has to come before the fight end below. Were spot 4 still listed, the road from the spawn
    // would have an unvisited end.
    board.unvisited.Remove(board.S(4));
    // Capturing starts after the roads are made, so only lines logged by the win are compared.
    Engine::LogCapture log;
    board.onFightEnd.Notify(true, board.S(4));
    // Spot 3 is at (4,0,4) and spot 4 at (8,0,0), so the middle is (6,0,2). The way from 4 to 3 is
    // (-4,0,4), which has length 5.66 and gives (-0.7,0,0.7) when rounded.
    EXPECT_EQ(board.ArrowsOf(r34), "at (6.0,0.0,2.0) facing (-0.7,0.0,0.7)");
    EXPECT_EQ(board.ArrowsOf(r24), "none") << "its other end, the spawn, is visited";
    EXPECT_EQ(board.ArrowsOf(r02), "none");
    EXPECT_EQ(board.ArrowsOf(r13), "none");
    // Spot 4 has two roads, but only the one to spot 3 leads to an unvisited spot, so there is one
    // warning and it names the spot just won.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"warning: CreateArrows: 4"}));
}

TEST(RoadArrows, ALostFightChangesNothingAndTheLastWinShowsNone) {
    RoadBoard board({0, {{5, {0, 0, 0}, {1}}, {1, {4, 0, 0}, {0}}}});
    LocationRoadEntity& road = board.Road(0, 1);
    board.onFightEnd.Notify(false, board.S(1));
    // The arrows made at the start are still there, as a lost fight neither removes nor rebuilds
    // them.
    EXPECT_NE(board.ArrowsOf(road), "none");
    board.unvisited.Remove(board.S(1));
    Engine::LogCapture log;
    board.onFightEnd.Notify(true, board.S(1));
    // No TRANSITION was set in this test, so the win itself has to take the old arrows away, even
    // with no unvisited neighbour to make new ones for.
    EXPECT_EQ(board.ArrowsOf(road), "none");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RoadArrows, DestroyingTheRoadDestroysItsArrows) {
    RoadBoard board({0, {{5, {0, 0, 0}, {1}}, {1, {4, 0, 0}, {0}}}});
    board.Road(0, 1);
    const std::size_t before = board.rig.LiveObjects();
    // The board's destructor disposes this road again, so the test also relies on a second Dispose
    // doing no harm.
    board.roads.back()->Dispose();
    // The two objects gone are the road and its arrows.
    EXPECT_EQ(board.rig.LiveObjects(), before - 2);
    EXPECT_TRUE(board.rig.Named("Arrows").empty());
}

} // namespace
