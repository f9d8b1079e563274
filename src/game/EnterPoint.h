#pragma once

#include "data/ContentProvider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace Game {

class Root;

// The scene's entry into the game: when it starts it builds the game, when it is destroyed it
// disposes it. The app hands it the content catalogue and the UI root before the first frame.
class EnterPoint final : public Engine::Component {
    SPOTFIGHT_COMPONENT(EnterPoint)

public:
    EnterPoint();
    ~EnterPoint() override;

    void Configure(const GameData::ContentProvider* contentProvider, Engine::Transform* uiRoot);

    void Start() override;
    void OnDestroyed() override;

    // The root this entry built, or null (not started yet, or another game was already running).
    Root* GetRoot() const { return _root.get(); }

private:
    const GameData::ContentProvider* _contentProvider = nullptr;
    Engine::Transform* _uiRoot = nullptr;
    std::shared_ptr<Root> _root;
};

} // namespace Game
