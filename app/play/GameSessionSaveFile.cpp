#include "play/GameSession.h"

#include "engine/graphics/EngineComponents.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/GameComponents.h"

// The native session: the pack loaded from its folder and the profile kept in the SQLite save file the
// options name. Kept apart from the rest of the session so that a build without SQLite (the browser's) links
// none of it.
namespace Play {

std::unique_ptr<GameSession> GameSession::Open(const SessionOptions& options,
                                               std::vector<std::string>& errors) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    auto loaded = Content::LoadPack(options.contentDir, options.pack);
    for (const auto& fault : loaded.faults)
        errors.push_back(fault.ToString());
    if (!loaded.Ok())
        return nullptr;
    return std::make_unique<GameSession>(std::move(loaded.value), options);
}

GameSession::GameSession(std::unique_ptr<GameData::ContentProvider> content, const SessionOptions& options)
    : GameSession(std::move(content), options,
                  StoreMaker{[&options]() -> std::unique_ptr<Engine::IKeyValueStore> {
                      if (options.savePath)
                          return std::make_unique<Engine::SqliteKeyValueStore>(*options.savePath);
                      return std::make_unique<Engine::MemoryKeyValueStore>();
                  }}) {}

} // namespace Play
