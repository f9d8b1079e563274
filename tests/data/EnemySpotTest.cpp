// Which cells of a board are enemy spots: those that list a spot, except the spawn.
#include "data/LevelInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(EnemySpot, ACellThatListsASpotAndIsNotTheSpawnIsAnEnemySpot) {
    GameData::LevelInfo level;
    // The row number is the cell's id. Cells 0, 1 and 3 list a spot and cell 2 lists none; as 0 is
    // the spawn, only 1 and 3 are enemies.
    const std::vector<std::vector<int>> links{{1}, {0, 2}, {}, {1}};
    for (std::size_t i = 0; i < links.size(); ++i) {
        auto spot = std::make_unique<GameData::LocationSpotInfo>();
        spot->id = static_cast<int>(i);
        spot->connectedSpotsIds = links[i];
        level.locationSpots.push_back(std::move(spot));
    }
    level.spawnSpot.id = 0;
    level.spawnSpot.connectedSpotsIds = {1};

    struct Case {
        int index;
        bool enemy;
    };
    // -1 and 4 lie just outside the four cells and must give false instead of reaching into the
    // list.
    for (const Case c :
         {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{-1, false}, Case{4, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(level.IsEnemySpotAt(c.index), c.enemy);
        if (c.index >= 0 && c.index < 4) {
            EXPECT_EQ(level.IsEnemySpot(*level.locationSpots[static_cast<std::size_t>(c.index)]), c.enemy);
        }
    }
    // The spawn record is an object of its own that shares id 0 with the first cell; both must be
    // refused.
    EXPECT_FALSE(level.IsEnemySpot(level.spawnSpot)) << "the spawn record is no enemy";
    EXPECT_TRUE(level.locationSpots[2]->IsEmptyCell());
}

} // namespace
