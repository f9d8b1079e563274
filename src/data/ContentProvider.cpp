/*
 * Holds the loaded game content and hands out levels on request. The constructor takes over the
 * parts and fills gaps with defaults, so settings and sounds are present even if none were
 * supplied. Levels lie in slots that hold either a finished level or a source, which Level reads
 * at first use; Levels goes through Level for each slot and caches the playable ones.
 */
#include "data/ContentProvider.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace GameData {

ContentProvider::ContentProvider(Parts parts)
    : _templates(std::move(parts.templates))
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
    if (!_templates)
        _templates = std::make_unique<Engine::Scene>(false);
    for (auto& level : parts.levels)
        _levelSlots.push_back(LevelSlot{std::move(level), nullptr});
    // Sources follow the finished levels, so with two levels and three sources the first source
    // has position 2.
    for (auto& source : parts.levelSources)
        _levelSlots.push_back(LevelSlot{nullptr, std::move(source)});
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

ContentProvider::~ContentProvider() = default;

// Returns null for a position past the end and for a level that could not be read. Although const,
// it replaces the slot's source with the result.
const LevelInfo* ContentProvider::Level(std::size_t position) const {
    if (position >= _levelSlots.size())
        return nullptr;
    LevelSlot& slot = _levelSlots[position];
    if (!slot.level && slot.source) {
        std::string fault;
        slot.level = slot.source->Read(fault);
        // Tried once: a level that cannot be read is not read again each time it comes round.
        slot.source.reset();
        if (!slot.level) {
            Engine::Log::Error("Content: level " + std::to_string(position + 1) +
                               " cannot be played: " + fault);
            // Keeps the first fault; later ones are only logged.
            if (_unplayableFault.empty())
                _unplayableFault = fault;
        }
    }
    return slot.level.get();
}

// Reads all remaining levels on the first call. Unplayable ones are skipped, so indices can differ
// from Level's positions: if the second of three fails, entry 1 is Level(2).
const std::vector<const LevelInfo*>& ContentProvider::Levels() const {
    if (_allLevelsRead)
        return _levels;
    for (std::size_t i = 0; i < _levelSlots.size(); ++i)
        if (const LevelInfo* level = Level(i))
            _levels.push_back(level);
    _allLevelsRead = true;
    return _levels;
}

} // namespace GameData
