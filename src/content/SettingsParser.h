#pragma once

#include "content/JsonReader.h"
#include "content/LoadResult.h"
#include "data/AdsSettings.h"
#include "data/GameSettings.h"
#include "data/PlayerSettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Content {

// Settings files hold the fields of their asset, named as the asset's properties in lower camel case
// (transitionDuration, showBannerAtStart, ...). A missing field keeps the asset's default; an unknown
// key, a value of the wrong type or a number that is not finite is a fault. game.json is {}.
//
// Each asset has a text parser (fileName is used in messages), a file parser (fileName defaults to
// the path) and a reader of an already parsed document for loaders of whole packs.

LoadResult<GameData::PlayerSettings> ParsePlayerSettingsText(std::string_view text,
                                                             const std::string& fileName);
LoadResult<GameData::PlayerSettings> ParsePlayerSettingsFile(const std::filesystem::path& path,
                                                             const std::string& fileName = {});
std::unique_ptr<GameData::PlayerSettings> ReadPlayerSettings(const JsonReader::Json& document,
                                                             JsonReader& reader);

LoadResult<GameData::AdsSettings> ParseAdsSettingsText(std::string_view text, const std::string& fileName);
LoadResult<GameData::AdsSettings> ParseAdsSettingsFile(const std::filesystem::path& path,
                                                       const std::string& fileName = {});
std::unique_ptr<GameData::AdsSettings> ReadAdsSettings(const JsonReader::Json& document, JsonReader& reader);

LoadResult<GameData::GameSettings> ParseGameSettingsText(std::string_view text, const std::string& fileName);
LoadResult<GameData::GameSettings> ParseGameSettingsFile(const std::filesystem::path& path,
                                                         const std::string& fileName = {});
std::unique_ptr<GameData::GameSettings> ReadGameSettings(const JsonReader::Json& document,
                                                         JsonReader& reader);

} // namespace Content
