#pragma once

#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/GameState.h"

#include <optional>

namespace Game {

// Writes "LEVEL " and levelIndex + 1 into levelText for the current index and every change.
class LevelInfoScreenUIView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(LevelInfoScreenUIView)
public:
    struct Ctx {
        // Carried only: the caption has no visibility switch.
        const Engine::ReadOnlyObservableValue<GameState>& gameState;
        const Engine::ReadOnlyObservableValue<int>& levelIndex;
    };

    void SetCtx(const Ctx& ctx);

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("levelText", levelText); }

private:
    void OnLevelIndexChange(int levelIndex);

    Engine::Ref<Engine::Text> levelText;
    std::optional<Ctx> _ctx;
};

} // namespace Game
