#pragma once

#include "data/AdsSettings.h"
#include "data/GameSettings.h"
#include "data/LevelInfo.h"
#include "data/LevelSource.h"
#include "data/PlayerSettings.h"
#include "data/ServicesSettings.h"
#include "data/SoundsContent.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace GameData {

// The authored content catalogue: view templates, levels, sceneries, tutorial hints, settings and
// screens. Read-only at run time; every property is a plain read but a level, which may be read from
// its file the first time it is asked for (Level). It owns what it names: the template objects live
// in a scene of their own that never runs, and the records live as long as it does.
class ContentProvider {
public:
    using Template = const Engine::GameObject*;

    class SettingsContent {
    public:
        const ::GameData::GameSettings& GameSettings() const { return *gameSettings; }
        const ::GameData::PlayerSettings& PlayerSettings() const { return *playerSettings; }
        const ::GameData::AdsSettings& AdsSettings() const { return *adsSettings; }
        const ::GameData::ServicesSettings& ServicesSettings() const { return *servicesSettings; }

    private:
        friend class ContentProvider;
        std::unique_ptr<::GameData::GameSettings> gameSettings;
        std::unique_ptr<::GameData::PlayerSettings> playerSettings;
        std::unique_ptr<::GameData::AdsSettings> adsSettings;
        std::unique_ptr<::GameData::ServicesSettings> servicesSettings;
    };

    class UIContent {
    public:
        Template StartScreenUIView() const { return startScreenUIView; }
        Template LevelInfoScreenUIView() const { return levelInfoScreenUIView; }
        Template WinScreenUIView() const { return winScreenUIView; }
        Template GameOverScreenUIView() const { return gameOverScreenUIView; }
        // The sound button over every screen (optional: null leaves the game without one).
        Template SoundButtonUIView() const { return soundButtonUIView; }

    private:
        friend class ContentProvider;
        Template startScreenUIView = nullptr;
        Template levelInfoScreenUIView = nullptr;
        Template winScreenUIView = nullptr;
        Template gameOverScreenUIView = nullptr;
        Template soundButtonUIView = nullptr;
    };

    // Everything a catalogue is made of, handed over whole by whoever loads or builds it.
    struct Parts {
        std::unique_ptr<Engine::Scene> templates;
        Template cameraView = nullptr;
        Template playerView = nullptr;
        Template enemyView = nullptr;
        Template locationSpotView = nullptr;
        Template locationRoadView = nullptr;
        Template locationArrows = nullptr;
        Template locationCrosses = nullptr;
        Template fightKickFx = nullptr;
        Template fightBloodFx = nullptr;
        // The levels in play order: those read already, then those read when first played.
        std::vector<std::unique_ptr<LevelInfo>> levels;
        std::vector<std::unique_ptr<LevelSource>> levelSources;
        std::vector<Template> levelsBioms;
        std::vector<Template> levelsTutorials;
        std::unique_ptr<::GameData::GameSettings> gameSettings;
        std::unique_ptr<::GameData::PlayerSettings> playerSettings;
        std::unique_ptr<::GameData::AdsSettings> adsSettings;
        std::unique_ptr<::GameData::ServicesSettings> servicesSettings;
        Template startScreenUIView = nullptr;
        Template levelInfoScreenUIView = nullptr;
        Template winScreenUIView = nullptr;
        Template gameOverScreenUIView = nullptr;
        Template soundButtonUIView = nullptr;
        std::unique_ptr<SoundsContent> sounds;
    };

    explicit ContentProvider(Parts parts);
    ~ContentProvider();
    ContentProvider(const ContentProvider&) = delete;
    ContentProvider& operator=(const ContentProvider&) = delete;

    Template CameraView() const { return _cameraView; }
    Template PlayerView() const { return _playerView; }
    Template EnemyView() const { return _enemyView; }
    Template LocationSpotView() const { return _locationSpotView; }
    Template LocationRoadView() const { return _locationRoadView; }
    Template LocationArrows() const { return _locationArrows; }
    Template LocationCrosses() const { return _locationCrosses; }
    Template FightKickFx() const { return _fightKickFx; }
    Template FightBloodFx() const { return _fightBloodFx; }
    std::size_t LevelCount() const { return _levelSlots.size(); }
    // The level at this place of the pack (below LevelCount), read the first time it is asked for;
    // null, with the fault logged once, when it cannot be read.
    const LevelInfo* Level(std::size_t position) const;
    // Where and what made the first level asked for fail to read; empty while every one read.
    const std::string& UnplayableLevelFault() const { return _unplayableFault; }
    // Every level, each read now if it was not yet, leaving out those that cannot be read: for
    // tools and tests that go through them all (the game asks for one at a time).
    const std::vector<const LevelInfo*>& Levels() const;
    const std::vector<Template>& LevelsBioms() const { return _levelsBioms; }
    const std::vector<Template>& LevelsTutorials() const { return _levelsTutorials; }
    const SettingsContent& Settings() const { return _settings; }
    const UIContent& UI() const { return _ui; }
    // Empty for a pack without sounds.
    const SoundsContent& Sounds() const { return *_sounds; }

    // The scene that holds the templates (never run).
    const Engine::Scene& TemplateScene() const { return *_templates; }

private:
    struct LevelSlot {
        std::unique_ptr<LevelInfo> level;
        std::unique_ptr<LevelSource> source;
    };

    std::unique_ptr<Engine::Scene> _templates;
    // Read on demand through const views: a level is read once and then kept for the run.
    mutable std::vector<LevelSlot> _levelSlots;
    mutable std::vector<const LevelInfo*> _levels;
    mutable bool _allLevelsRead = false;
    mutable std::string _unplayableFault;
    Template _cameraView;
    Template _playerView;
    Template _enemyView;
    Template _locationSpotView;
    Template _locationRoadView;
    Template _locationArrows;
    Template _locationCrosses;
    Template _fightKickFx;
    Template _fightBloodFx;
    std::vector<Template> _levelsBioms;
    std::vector<Template> _levelsTutorials;
    SettingsContent _settings;
    UIContent _ui;
    std::unique_ptr<SoundsContent> _sounds;
};

} // namespace GameData
