/*
 * Builds a level's JSON by joining text; all values are numbers, so nothing needs escaping, and
 * the spawn goes through the same helper as the other spots.
 */
#include "levels/LevelWriter.h"

#include <cmath>
#include <sstream>

namespace Levels {

namespace {

// Numbers as the files show them: whole numbers without a point, others with the shortest form
// that reads back to the same float.
std::string Number(float value) {
    // The size limit keeps the cast within the range of long long. 3.0 becomes 3, while 4.5 goes
    // on to the stream.
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
        return std::to_string(static_cast<long long>(value));
    }
    std::ostringstream out;
    // The classic locale keeps the decimal separator a point, and nine significant digits are
    // enough for a float to read back unchanged.
    out.imbue(std::locale::classic());
    out.precision(9);
    out << value;
    return out.str();
}

std::string Spot(const GameData::LocationSpotInfo& spot) {
    std::string text = "{\"id\": " + std::to_string(spot.id) +
                       ", \"unitsHP\": " + std::to_string(spot.unitsHP) + ", \"position\": [" +
                       Number(spot.position.x) + ", " + Number(spot.position.y) + ", " +
                       Number(spot.position.z) + "], \"connectedSpotsIds\": [";
    for (std::size_t i = 0; i < spot.connectedSpotsIds.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(spot.connectedSpotsIds[i]);
    }
    return text + "]}";
}

} // namespace

std::string WriteLevelJson(const GameData::LevelInfo& level) {
    std::string text = "{\n  \"spotsXSize\": " + std::to_string(level.spotsXSize) +
                       ",\n  \"spotsYSize\": " + std::to_string(level.spotsYSize) +
                       ",\n  \"spawnSpot\": " + Spot(level.spawnSpot) + ",\n  \"locationSpots\": [\n";
    for (std::size_t i = 0; i < level.locationSpots.size(); ++i) {
        // JSON allows no comma after the last element.
        text += "    " + Spot(*level.locationSpots[i]) + (i + 1 < level.locationSpots.size() ? ",\n" : "\n");
    }
    return text + "  ]\n}\n";
}

} // namespace Levels
