#pragma once

#include "engine/physics/PickTarget.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/reactive/ReactiveTrigger.h"

#include <optional>

namespace Game {

// One spot of the board as the player sees and taps it: fires its trigger when the frame's pick stage
// finds a release on its own collider, and shows the visited mark.
class LocationSpotView final : public Engine::Component, public Engine::PickTarget {
    SPOTFIGHT_COMPONENT(LocationSpotView)

public:
    struct Ctx {
        Vessik::Reactive::ReactiveTrigger& onClick;
        const Engine::ReadOnlyObservableValue<bool>& isVisited;
    };

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("visitedMark", _visitedMark); }

    void SetCtx(const Ctx& ctx);

    Engine::GameObject* VisitedMark() const { return _visitedMark.Get(); }

    void OnPicked() override;
    void OnDestroyed() override;

private:
    void SetVisited(bool isVisited);

    Engine::Ref<Engine::GameObject> _visitedMark;
    std::optional<Ctx> _ctx;
    bool _listening = false;
};

} // namespace Game
