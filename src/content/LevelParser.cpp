/*
 * Builds a LevelInfo from a level's JSON and checks that its parts agree with one another.
 * ReadLevel first reads the spawn and every board entry, noting in a SpotRead which fields could
 * be read. Only then does it run the checks that go from one spot to another, since a spot may
 * list one that comes later in the file. Those checks consult the SpotRead flags, so that a field
 * left at its default does not cause a second, misleading fault. The two Parse functions supply
 * the document from text or from a file and pass the level on together with the reader's faults.
 */
#include "content/LevelParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace Content {

namespace {

using GameData::LevelInfo;
using GameData::LocationSpotInfo;
using Json = JsonReader::Json;
using Presence = JsonReader::Presence;

// The largest coordinate a spot may have.
constexpr float MaxCoordinate = 10000.0f;

// What of one spot record could be read.
struct SpotRead {
    // A flag says that the field had the right type, not that its value is acceptable: negative
    // hit points are reported and still count as read.
    bool id = false;
    bool unitsHP = false;
    bool position = false;
    bool connections = false;
};

std::string ShowVec3(const glm::vec3& v) {
    // %g is what an ostream writes a float with by default.
    char text[96];
    // %g writes up to six significant digits, at most 12 characters for a float such as
    // -1.17549e-38, so three of them with brackets and commas fit the buffer. Positions that
    // differ only beyond the sixth digit look the same in a message.
    std::snprintf(text, sizeof text, "[%g, %g, %g]", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// Gives 10000 for the coordinate limit, where std::to_string would give 10000.000000.
std::string ShowNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string ShowIds(const std::vector<int>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return text + "]";
}

// Fills spot with what can be read and leaves its other fields as they were built. A value that is
// not an object yields one fault and no flags, instead of four more faults about missing keys.
SpotRead ReadSpot(const Json& value, const std::string& path, LocationSpotInfo& spot, JsonReader& reader) {
    SpotRead read;
    if (!reader.ExpectObject(value, path, {"id", "unitsHP", "position", "connectedSpotsIds"})) {
        return read;
    }
    if (const auto id = reader.ReadInt(value, path, "id")) {
        spot.id = *id;
        read.id = true;
    }
    if (const auto hp = reader.ReadInt(value, path, "unitsHP")) {
        spot.unitsHP = *hp;
        read.unitsHP = true;
        if (*hp < 0) {
            reader.Error(JsonReader::Key(path, "unitsHP"),
                         "hit points must not be negative, found " + std::to_string(*hp));
        }
    }
    if (const auto position = reader.ReadVec3(value, path, "position")) {
        spot.position = *position;
        read.position = true;
    }
    // An empty list also counts as read. That is how a true empty cell differs from one whose list
    // was unreadable.
    if (auto ids = reader.ReadIntArray(value, path, "connectedSpotsIds")) {
        spot.connectedSpotsIds = std::move(*ids);
        read.connections = true;
    }
    return read;
}

// self is the board index of the listing spot.
void CheckListedIds(const LocationSpotInfo& spot, int self, const std::string& path, const LevelInfo& level,
                    const std::vector<SpotRead>& spotsRead, JsonReader& reader) {
    const std::size_t count = level.locationSpots.size();
    const std::string listPath = JsonReader::Key(path, "connectedSpotsIds");
    for (std::size_t j = 0; j < spot.connectedSpotsIds.size(); ++j) {
        const int id = spot.connectedSpotsIds[j];
        const std::string place = JsonReader::Index(listPath, j);
        // Marks the current entry as the end of the search, so only the ones before it are
        // compared. In [4, 7, 4] the first 4 passes and the fault is placed at index 2.
        const auto earlier = spot.connectedSpotsIds.begin() + static_cast<std::ptrdiff_t>(j);
        // The branches form one chain, so an entry gets at most one message. The range test must
        // come before the last branch, which uses the id as an index.
        if (id == self) {
            reader.Error(place, "the spot lists itself: a road from a spot to itself has no length");
        } else if (std::find(spot.connectedSpotsIds.begin(), earlier, id) != earlier) {
            reader.Error(place, "spot " + std::to_string(id) + " is listed twice");
        } else if (id < 0 || static_cast<std::size_t>(id) >= count) {
            reader.Error(place, "spot " + std::to_string(id) + " does not exist: " +
                                    (count == 0 ? std::string("the board has no entries")
                                                : "the board's ids are 0 to " + std::to_string(count - 1)));
        } else if (spotsRead[static_cast<std::size_t>(id)].connections &&
                   level.locationSpots[static_cast<std::size_t>(id)]->IsEmptyCell()) {
            // Only a note, so the level still loads. The connections flag was tested first because
            // a cell whose list could not be read would look empty too.
            reader.Note(place, "spot " + std::to_string(id) +
                                   " is an empty cell (it lists no spot): no road is built to it and it "
                                   "can never be entered");
        }
    }
}

// Positions far out make the roads between spots (midpoints, lengths) overflow a float.
void CheckPositionRange(const LocationSpotInfo& spot, const std::string& path, JsonReader& reader) {
    // Each axis is judged alone, so [0, 20000, 0] is reported at position[1]. Exactly 10000 or
    // -10000 is still accepted.
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(spot.position[axis]) > MaxCoordinate) {
            reader.Error(JsonReader::Index(JsonReader::Key(path, "position"), static_cast<std::size_t>(axis)),
                         "coordinate " + ShowNumber(spot.position[axis]) + " is beyond +-" +
                             ShowNumber(MaxCoordinate) + "; the roads to such a spot cannot be placed");
        }
    }
}

// Two spots at one place: a tap on the upper one would reach the other.
void CheckStackedSpots(const LevelInfo& level, const std::vector<SpotRead>& spotsRead, JsonReader& reader) {
    // Maps each exact position to the first spot found there. AsFloat has already refused NaN,
    // which would break the ordering of the map's keys.
    std::map<std::tuple<float, float, float>, std::size_t> firstAt;
    for (std::size_t i = 0; i < level.locationSpots.size(); ++i) {
        // Spots without a readable position would share the default one and be reported as stacked
        // on each other.
        if (!spotsRead[i].position) {
            continue;
        }
        const glm::vec3& p = level.locationSpots[i]->position;
        // emplace leaves an existing entry alone, so if spots 2, 5 and 9 share a place, the faults
        // at 5 and 9 both name 2.
        const auto [found, inserted] = firstAt.emplace(std::tuple{p.x, p.y, p.z}, i);
        if (!inserted) {
            reader.Error(JsonReader::Key(JsonReader::Index("locationSpots", i), "position"),
                         ShowVec3(p) + " is also the position of locationSpots[" +
                             std::to_string(found->second) + "]; each spot needs a place of its own");
        }
    }
}

} // namespace

std::unique_ptr<LevelInfo> ReadLevel(const Json& document, JsonReader& reader) {
    // The reader may arrive with errors, such as repeated keys found by Parse. Only errors added
    // from here on make this function return null.
    const std::size_t errorsBefore = reader.ErrorCount();
    if (!reader.ExpectObject(document, "", {"spotsXSize", "spotsYSize", "spawnSpot", "locationSpots"})) {
        return nullptr;
    }
    auto level = std::make_unique<LevelInfo>();

    const auto xSize = reader.ReadInt(document, "", "spotsXSize");
    const auto ySize = reader.ReadInt(document, "", "spotsYSize");
    for (const auto& [key, size] : {std::pair{"spotsXSize", xSize}, std::pair{"spotsYSize", ySize}}) {
        if (size && *size < 0) {
            reader.Error(key, "a grid size must not be negative, found " + std::to_string(*size));
        }
    }
    // The 0 is only a filler: a size that could not be read has already added an error, so this
    // level will not be returned.
    level->spotsXSize = xSize.value_or(0);
    level->spotsYSize = ySize.value_or(0);

    SpotRead spawnRead;
    if (const Json* spawn = reader.Find(document, "", "spawnSpot", Presence::Required)) {
        spawnRead = ReadSpot(*spawn, "spawnSpot", level->spawnSpot, reader);
    }

    // Entries are kept even when partly unreadable, so that indices and later checks stay right.
    std::vector<SpotRead> spotsRead;
    const Json* spots = reader.ReadArray(document, "", "locationSpots");
    if (spots != nullptr) {
        // Each entry adds one element to both vectors, so spotsRead[i] describes locationSpots[i]
        // in the checks that follow.
        for (std::size_t i = 0; i < spots->Size(); ++i) {
            auto spot = std::make_unique<LocationSpotInfo>();
            spotsRead.push_back(ReadSpot((*spots)[i], JsonReader::Index("locationSpots", i), *spot, reader));
            level->locationSpots.push_back(std::move(spot));
        }
    }

    // Without a readable array there is no board to compare with, and the checks below would only
    // repeat that in other words. An empty array does go through them.
    if (spots != nullptr) {
        const std::size_t count = level->locationSpots.size();
        // Multiplied in 64 bits, because two sizes that each fit an int can have a product that
        // does not, such as 100000 x 100000. A grid of 3 x 4 with 11 entries gives a note and does
        // not stop the level.
        if (xSize && ySize && *xSize >= 0 && *ySize >= 0 &&
            static_cast<std::int64_t>(*xSize) * *ySize != static_cast<std::int64_t>(count)) {
            reader.Note("locationSpots", "the grid is " + std::to_string(*xSize) + " x " +
                                             std::to_string(*ySize) + " but the board holds " +
                                             std::to_string(count) + " entries");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const LocationSpotInfo& spot = *level->locationSpots[i];
            const std::string path = JsonReader::Index("locationSpots", i);
            if (spotsRead[i].id && spot.id != static_cast<int>(i)) {
                reader.Error(JsonReader::Key(path, "id"),
                             "the id is " + std::to_string(spot.id) + " but the entry is at index " +
                                 std::to_string(i) + "; each id must equal its index");
            }
            if (spotsRead[i].connections) {
                // Passes the index rather than spot.id, so an entry with a wrong id is still
                // checked against its real place on the board.
                CheckListedIds(spot, static_cast<int>(i), path, *level, spotsRead, reader);
            }
            if (spotsRead[i].position) {
                CheckPositionRange(spot, path, reader);
            }
        }
        CheckStackedSpots(*level, spotsRead, reader);

        const LocationSpotInfo& spawn = level->spawnSpot;
        // Decides whether spawn.id may be used as an index below; a negative id is ruled out
        // before the conversion to an unsigned type.
        const bool spawnOnBoard = spawnRead.id && spawn.id >= 0 && static_cast<std::size_t>(spawn.id) < count;
        if (spawnRead.id && !spawnOnBoard) {
            reader.Error("spawnSpot.id",
                         "spawn spot " + std::to_string(spawn.id) + " is not on the board: " +
                             (count == 0 ? std::string("the board has no entries")
                                         : "the board's ids are 0 to " + std::to_string(count - 1)));
        }
        if (spawnRead.connections) {
            // The spawn stands outside the array and has no index of its own, so its id serves as
            // self.
            CheckListedIds(spawn, spawn.id, "spawnSpot", *level, spotsRead, reader);
            if (spawn.IsEmptyCell()) {
                reader.Error("spawnSpot.connectedSpotsIds",
                             "the spawn lists no spot, so the fighter can never move");
            }
        }
        // The spawn repeats one cell of the board, and the two copies must agree. Connections are
        // compared in order, so [1, 2] does not match [2, 1]. Hit points are not compared.
        if (spawnOnBoard) {
            const auto index = static_cast<std::size_t>(spawn.id);
            const LocationSpotInfo& cell = *level->locationSpots[index];
            const std::string cellPath = JsonReader::Index("locationSpots", index);
            if (spawnRead.position && spotsRead[index].position && spawn.position != cell.position) {
                reader.Error("spawnSpot.position", ShowVec3(spawn.position) +
                                                       " does not repeat the position " +
                                                       ShowVec3(cell.position) + " of " + cellPath);
            }
            if (spawnRead.connections && spotsRead[index].connections &&
                spawn.connectedSpotsIds != cell.connectedSpotsIds) {
                reader.Error("spawnSpot.connectedSpotsIds",
                             ShowIds(spawn.connectedSpotsIds) + " does not repeat the connections " +
                                 ShowIds(cell.connectedSpotsIds) + " of " + cellPath);
            }
        }

        // Totals over the non-empty cells: the fighters' scale is spread over the counted hit points,
        // and the fighter ends with its own plus every enemy's.
        bool allRead = true;
        // The sums are kept in 64 bits so that they can pass the 32-bit limit and be reported
        // instead of overflowing.
        std::int64_t counted = 0;
        std::int64_t enemies = 0;
        for (std::size_t i = 0; i < count; ++i) {
            allRead = allRead && spotsRead[i].unitsHP && spotsRead[i].connections && spotsRead[i].id;
            const LocationSpotInfo& spot = *level->locationSpots[i];
            // A cell whose list could not be read is skipped here as well, but it has also cleared
            // allRead, so the incomplete totals are not judged.
            if (spot.IsEmptyCell()) {
                continue;
            }
            counted += spot.unitsHP;
            if (!spawnRead.id || level->IsEnemySpotAt(static_cast<int>(i))) {
                ++enemies;
            }
        }
        // A single unreadable id, list or hit point value makes the totals meaningless, so they
        // are judged only when every entry and the spawn's id were read.
        if (allRead && spawnRead.id) {
            if (enemies == 0) {
                reader.Error("locationSpots",
                             "no cell besides the spawn lists a spot, so the level has no enemy to fight");
            }
            if (counted == 0) {
                reader.Error("locationSpots",
                             "the hit points of the non-empty cells add up to 0; the fighters' "
                             "scale is spread over that total, so it must be above 0");
            }
            // Starts from the spawn's own hit points and adds those of each enemy: a spawn of 10
            // with enemies of 5 and 20 ends with 35.
            std::int64_t finalHp = spawnRead.unitsHP ? spawn.unitsHP : 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (level->IsEnemySpotAt(static_cast<int>(i))) {
                    finalHp += level->locationSpots[i]->unitsHP;
                }
            }
            // The limit is 2147483647, so two enemies of 1500000000 each are too many together.
            // The sum over the board is tested separately, because it takes the spawn cell's hit
            // points from the board, which may differ from those in spawnSpot. At most one of the
            // two is reported.
            if (finalHp > std::numeric_limits<int>::max()) {
                reader.Error("locationSpots", "the fighter would end the level with " +
                                                  std::to_string(finalHp) +
                                                  " hit points (its own and every enemy's), more than a "
                                                  "32-bit integer holds");
            } else if (counted > std::numeric_limits<int>::max()) {
                reader.Error("locationSpots", "the hit points of the non-empty cells add up to " +
                                                  std::to_string(counted) +
                                                  ", more than a 32-bit integer holds");
            }
        }
    }

    // Notes do not change the count, so a level that has only notes is returned.
    if (reader.ErrorCount() != errorsBefore) {
        return nullptr;
    }
    return level;
}

LoadResult<LevelInfo> ParseLevelText(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    std::unique_ptr<LevelInfo> level;
    // When the text cannot be parsed, level stays null and the reader's faults say why.
    if (const auto document = reader.Parse(text)) {
        level = ReadLevel(*document, reader);
    }
    // The faults go along even when there is a level. ReadLevel can succeed on a document with a
    // repeated key, so the decision to hand it out is left to From, which sees the complete list.
    return LoadResult<LevelInfo>::From(std::move(level), reader.TakeFaults());
}

LoadResult<LevelInfo> ParseLevelFile(const std::filesystem::path& path, const std::string& fileName) {
    // With no name given, messages show the path itself, written with forward slashes on every
    // platform.
    JsonReader reader(fileName.empty() ? path.generic_string() : fileName);
    std::unique_ptr<LevelInfo> level;
    if (const auto document = reader.ParseFile(path)) {
        level = ReadLevel(*document, reader);
    }
    return LoadResult<LevelInfo>::From(std::move(level), reader.TakeFaults());
}

} // namespace Content
