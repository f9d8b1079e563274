#pragma once

#include "data/LevelInfo.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ScreenRect.h"
#include "framework/reactive/IReadOnlyReactiveEvent.h"
#include "framework/reactive/IReadOnlyReactiveTrigger.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Game {

// The level's camera rig. It frames the board in the screen's free area (between the caption and the
// bottom bands, for any screen shape, at the template's viewing angle) and frames it again when the
// screen changes (at once) or a band comes over the board (gliding there a few pixels a frame; a band
// that goes away leaves the board still); otherwise it holds still during play. After a lost fight or the
// level's win it waits a moment and then closes in on the spot of the last fight. The rig's root
// stands where the camera's line of sight meets the ground, so moving the rig onto a spot ends the
// shot on that spot.
class CameraView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(CameraView)

public:
    using Spot = const GameData::LocationSpotInfo*;

    static constexpr double AimDelay = 0.1;
    static constexpr float AimDuration = 5.0f;
    static constexpr float ReducedAimDuration = 1.0f;
    static constexpr float AimForward = 50.0f;
    static constexpr float AimUp = 4.0f;
    // The shot closes in by at most this share of the camera's distance from the rig's root.
    static constexpr float AimMaxShare = 0.5f;
    static constexpr float AimFlashes = 1.0f;
    // The most the board moves on the screen in one frame when a band comes over it, in pixels.
    static constexpr float GlidePixels = 6.0f;

    struct Ctx {
        const Vessik::Reactive::IReadOnlyReactiveTrigger& onWin;
        const Vessik::Reactive::IReadOnlyReactiveEvent<bool, Spot>& onFightEnd;
    };

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("camera", _camera); }

    void SetCtx(const Ctx& ctx);
    // Frames this board from now on.
    void FrameBoard(const GameData::LevelInfo& level);

    Engine::Camera* GetCamera() const { return _camera.Get(); }
    Spot LastFightSpot() const { return _lastFightSpot; }

private:
    void OnWin();
    void OnFightEnd(bool isWinner, Spot locationSpotInfo);
    void ScheduleCameraAiming();
    void StartCameraAiming();
    void Reframe();
    // How far the board's outline moves on the screen if the camera goes to `to`, in pixels.
    float ScreenShift(Engine::Camera& camera, const glm::vec3& to) const;
    // One frame's step of the camera toward its framing.
    void Glide(Engine::Camera& camera);

    struct Framed {
        glm::ivec2 screen{0};
        Engine::ScreenRect area;
    };

    Engine::Ref<Engine::Camera> _camera;
    std::optional<Ctx> _ctx;
    Spot _lastFightSpot = nullptr;
    // What framing needs of the board: its middle and the outline of its points.
    glm::vec3 _boardMiddle{0.0f};
    std::vector<glm::vec3> _boardOutline;
    std::optional<Framed> _framed;
    bool _aiming = false;
    glm::vec3 _glideTo{0.0f};
    int _glideFrames = 0;
};

} // namespace Game
