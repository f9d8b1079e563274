// A road that only one of its ends lists may be travelled one way; the bundled road shows which.
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/level/LocationRoadView.h"
#include "host/GameSession.h"
#include "support/TempPath.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the test needs to know of one road, copied out of the scene as plain values because the
// session ends when Roads returns. `markMade` tells whether the mark object exists at all,
// `markShown` whether it is active.
struct RoadLook {
    glm::vec3 from;
    bool markMade;
    bool markShown;
    glm::vec3 markForward;
};

// Spot 0 (the spawn) and spot 1 list each other; spot 2 lists spot 1 only, and the road 0–1 is
// two-way while 1–2 may be travelled only from 2 to 1 (listed by `oneWayFromTop`), or the reverse.
std::vector<RoadLook> Roads(bool oneWayFromTop) {
    const fs::path file = TestSupport::TempPath("spotfight-road-direction.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the session opens the file.
    std::ofstream(file) << R"({"spotsXSize": 1, "spotsYSize": 3,
      "spawnSpot": {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
      "locationSpots": [
        {"id": 0, "unitsHP": 10, "position": [0, 0, -3], "connectedSpotsIds": [1]},
        {"id": 1, "unitsHP": 4, "position": [0, 0, 0], "connectedSpotsIds": )"
                        << (oneWayFromTop ? "[0]" : "[0, 2]") << R"(},
        {"id": 2, "unitsHP": 5, "position": [0, 0, 3], "connectedSpotsIds": )"
                        << (oneWayFromTop ? "[1]" : "[3]") << R"(},
        {"id": 3, "unitsHP": 0, "position": [3, 0, 3], "connectedSpotsIds": []}]})";
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.pack.levelOverrides = {file};
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    // An EXPECT and a plain return are used because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_NE(session, nullptr) << (errors.empty() ? "" : errors.front());
    std::vector<RoadLook> roads;
    if (!session)
        return roads;
    session->Start();
    session->Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        if (!object.GetComponent<Game::LocationRoadView>())
            return;
        RoadLook look{object.GetTransform().Position(), false, false, glm::vec3(0.0f)};
        // `look` keeps these defaults when there is no child named "OneWay", which is how a road
        // without a mark is told from one whose mark is hidden.
        for (Engine::Transform* child : object.GetTransform().Children())
            if (child->Owner().Name() == "OneWay")
                look = {look.from, true, child->Owner().ActiveSelf(), child->Forward()};
        roads.push_back(look);
    });
    fs::remove(file);
    return roads;
}

TEST(RoadDirection, OnlyOneWayRoadsMakeAndShowTheirMarkPointingTheWayTheyGo) {
    for (bool fromTop : {true, false}) {
        SCOPED_TRACE(fromTop ? "spot 2 lists spot 1" : "spot 1 lists spot 2");
        const std::vector<RoadLook> roads = Roads(fromTop);
        // Checked before indexing. It also shows that spot 3, which has no connections of its own,
        // adds no third road when spot 2 lists it.
        ASSERT_EQ(roads.size(), 2u);
        EXPECT_FALSE(roads[0].markMade) << "0–1, listed by both ends, never shows its mark";
        EXPECT_TRUE(roads[1].markMade && roads[1].markShown); // 1–2, listed by one end
        // Spot 1 stands at z 0 and spot 2 at z 3, so going from 2 to 1 points along -z and going
        // from 1 to 2 along +z.
        const glm::vec3 way = fromTop ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(roads[1].markForward, way), 0.0f, 1e-4f);
    }
}

} // namespace
