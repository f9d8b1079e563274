/*
 * Assembles the catalogue by moving the owned Parts in and copying the template pointers. Omitted
 * scene, settings and sounds are replaced by defaults, while template pointers stay null if not
 * given.
 */
#include "data/ContentProvider.h"

#include "engine/scene/Scene.h"

namespace GameData {

ContentProvider::ContentProvider(Parts parts)
    : _templates(std::move(parts.templates))
    , _ownedLevels(std::move(parts.levels))
    , _cameraView(parts.cameraView)
    , _playerView(parts.playerView)
    , _enemyView(parts.enemyView)
    , _locationSpotView(parts.locationSpotView)
    , _locationRoadView(parts.locationRoadView)
    , _locationArrows(parts.locationArrows)
    , _locationCrosses(parts.locationCrosses)
    , _fightKickFx(parts.fightKickFx)
    , _fightBloodFx(parts.fightBloodFx)
    , _levelsBioms(std::move(parts.levelsBioms))
    , _levelsTutorials(std::move(parts.levelsTutorials)) {
    // TemplateScene() dereferences this pointer, so a missing scene becomes an empty one.
    if (!_templates)
        _templates = std::make_unique<Engine::Scene>(false);
    // Levels() exposes plain const pointers; they stay valid because _ownedLevels keeps the
    // records.
    for (const auto& level : _ownedLevels)
        _levels.push_back(level.get());
    // The settings getters dereference without a check, so each record must exist, if only with
    // default values.
    _settings.gameSettings =
        parts.gameSettings ? std::move(parts.gameSettings) : std::make_unique<GameSettings>();
    _settings.playerSettings =
        parts.playerSettings ? std::move(parts.playerSettings) : std::make_unique<PlayerSettings>();
    _settings.adsSettings =
        parts.adsSettings ? std::move(parts.adsSettings) : std::make_unique<AdsSettings>();
    _settings.servicesSettings =
        parts.servicesSettings ? std::move(parts.servicesSettings) : std::make_unique<ServicesSettings>();
    _ui.startScreenUIView = parts.startScreenUIView;
    _ui.levelInfoScreenUIView = parts.levelInfoScreenUIView;
    _ui.winScreenUIView = parts.winScreenUIView;
    _ui.gameOverScreenUIView = parts.gameOverScreenUIView;
    _ui.soundButtonUIView = parts.soundButtonUIView;
    _sounds = parts.sounds ? std::move(parts.sounds) : std::make_unique<SoundsContent>();
}

// Defined here because the header only forward-declares Engine::Scene, and unique_ptr needs the
// complete type to delete it.
ContentProvider::~ContentProvider() = default;

} // namespace GameData
