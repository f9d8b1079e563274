#pragma once

#include "engine/camera/Camera.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reactive/ReadOnlyObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/reactive/ReactiveTrigger.h"

#include <array>
#include <optional>

namespace Game {

// One spot of the board as the player sees and taps it: fires its trigger when the pointer is
// released over its own collider or over the hit-point label of a figure standing on it, and shows
// the visited mark.
class LocationSpotView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(LocationSpotView)

public:
    static constexpr std::size_t HitBufferSize = 5;

    struct Ctx {
        Vessik::Reactive::ReactiveTrigger& onClick;
        const Engine::ReadOnlyObservableValue<bool>& isVisited;
    };

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("visitedMark", _visitedMark); }

    void SetCtx(const Ctx& ctx);

    Engine::GameObject* VisitedMark() const { return _visitedMark.Get(); }

private:
    void CheckTap();
    void SetVisited(bool isVisited);

    Engine::Ref<Engine::GameObject> _visitedMark;
    std::optional<Ctx> _ctx;
    Engine::Ref<Engine::Camera> _mainCamera;
};

} // namespace Game
