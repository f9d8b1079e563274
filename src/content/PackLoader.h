#pragma once

#include "content/JsonReader.h"
#include "content/LoadResult.h"
#include "data/ContentProvider.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Content {

struct PackOptions {
    // Level files played in place of the pack's own levels, in this order (paths as given).
    std::vector<std::filesystem::path> levelOverrides;
    // The pack's own level files are read when first played (ContentProvider::Level); at loading
    // each is only read whole and checked to be JSON, so that a missing, unreadable, oversized or
    // malformed file is still reported then. What is wrong inside a well-formed one (a spot that
    // does not exist, an id out of place) is found, and logged, when the level is first played.
    bool levelsWhenPlayed = false;
};

// Loads a content pack: the folder holding content.json, the catalogue, whose keys name template
// files (cameraView, playerView, enemyView, locationSpotView, locationRoadView, locationArrows,
// locationCrosses, fightKickFx, fightBloodFx), arrays of files (levels, levelsBioms,
// levelsTutorials), and two groups: settings {gameSettings, playerSettings, adsSettings, and the
// optional servicesSettings} and
// ui {startScreenUIView, levelInfoScreenUIView, winScreenUIView, gameOverScreenUIView, and the
// optional soundButtonUIView}, and the optional sounds {recipes: [files], events: file}.
// Paths are relative to the pack's folder and may not leave it. Every file is read and every fault
// reported; the catalogue is handed out only when there is none. Component types must be registered
// before loading (the app registers the engine's and the game's).
LoadResult<GameData::ContentProvider> LoadPack(const std::filesystem::path& folder,
                                               const PackOptions& options = {});

// A path named inside a pack, checked: relative, and resolving to a place inside the pack's folder.
// Reports a fault at place and returns nothing otherwise.
std::optional<std::filesystem::path> ResolvePackPath(const std::filesystem::path& folder,
                                                     const std::string& named, JsonReader& reader,
                                                     const std::string& place);

} // namespace Content
