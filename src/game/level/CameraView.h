#pragma once

#include "data/LevelInfo.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

#include <optional>

namespace Game {

// The level's camera rig. It holds still during play; after a lost fight or the level's win it waits
// a moment and then closes in on the spot of the last fight.
class CameraView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(CameraView)

public:
    using Spot = const GameData::LocationSpotInfo*;

    static constexpr double AimDelay = 0.1;
    static constexpr float AimDuration = 5.0f;
    static constexpr float AimForward = 50.0f;
    static constexpr float AimUp = 4.0f;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
    };

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("camera", _camera); }

    void SetCtx(const Ctx& ctx);

    Engine::Camera* GetCamera() const { return _camera.Get(); }
    Spot LastFightSpot() const { return _lastFightSpot; }

private:
    void OnWin();
    void OnFightEnd(bool isWinner, Spot locationSpotInfo);
    void ScheduleCameraAiming();
    void StartCameraAiming();

    Engine::Ref<Engine::Camera> _camera;
    std::optional<Ctx> _ctx;
    Spot _lastFightSpot = nullptr;
};

} // namespace Game
