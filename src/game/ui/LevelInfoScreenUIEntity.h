/*
 * Declares the owner of the level caption, whose view is made during construction and destroyed on
 * disposal.
 */
#pragma once

#include "data/ContentProvider.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/BaseDisposable.h"
#include "game/GameState.h"

namespace Game {

class LevelInfoScreenUIView;

// The level caption: "LEVEL " and the running level count, shown in every phase.
class LevelInfoScreenUIEntity final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {
        // Read-only here: the caption follows the index and cannot change it.
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        Engine::Transform* uiRoot;
        // Used without a null test while the entity is being constructed, so it must be set by
        // then.
        const GameData::ContentProvider* contentProvider;
    };

    explicit LevelInfoScreenUIEntity(const Ctx& ctx);

protected:
    void OnDispose() override;

private:
    void CreateView();

    const Ctx _ctx;
    Engine::Ref<LevelInfoScreenUIView> _view;
};

} // namespace Game
