#pragma once

#include "content/JsonReader.h"
#include "content/LoadResult.h"
#include "data/LevelInfo.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Content {

// Level files hold one LevelInfo:
//   {"spotsXSize": 3, "spotsYSize": 2, "spawnSpot": SPOT, "locationSpots": [SPOT, ...]}
//   SPOT = {"id": 0, "unitsHP": 10, "position": [x, y, z], "connectedSpotsIds": [1, 3]}
// Every key is required. Beyond the shape, the board's invariants are checked: ids equal their
// index, listed ids name board entries (never the listing spot itself, never one twice), no two
// entries share a position, coordinates stay within +-10000, the spawn record names a board entry
// and repeats its position and connections, hit points are not negative, the counted hit points are
// above zero and every total fits in 32 bits, and the level has a spawn that can move and an enemy
// to fight. A folder given as the file is refused as such.

// fileName is the name used in messages.
LoadResult<GameData::LevelInfo> ParseLevelText(std::string_view text, const std::string& fileName);
// fileName defaults to the path as given.
LoadResult<GameData::LevelInfo> ParseLevelFile(const std::filesystem::path& path,
                                               const std::string& fileName = {});

// For a loader that already holds the parsed document: reads and checks it, reporting to reader.
// Returns the level only when reading it added no error to reader.
std::unique_ptr<GameData::LevelInfo> ReadLevel(const JsonReader::Json& document, JsonReader& reader);

} // namespace Content
