#pragma once

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PickStage.h"
#include "engine/reactive/SubscriberList.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// The running engine: time, input, random, timers, tweens, the UI's input routing, the physics
// world, the cameras and the scene, stepped one frame at a time on an injected clock. One runtime
// exists at a time; the static facades (Time, Input, Random, Observable, ...) reach it through
// Current().
class Runtime {
public:
    struct Settings {
        int screenWidth = 720;
        int screenHeight = 1280;
        std::uint64_t seed = 20261223;
    };

    Runtime()
        : Runtime(Settings{}) {}
    explicit Runtime(const Settings& settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    // One frame: input is read (and routed to the UI), frame hooks run, a release the UI did not take is
    // picked through the physics world, the per-frame stream runs,
    // components start and update, due timers and routines run, tweens advance, objects
    // destroyed during the frame are freed, and the physics broad phase catches up with what moved.
    void Step(double unscaledSeconds);
    void StepFrames(int count, double unscaledSeconds = 1.0 / 60.0);

    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }

    // Work run once per frame right after input (the main-thread queue of the async helpers).
    void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

    DisposableHandle EveryUpdate(std::function<void()> action) {
        return everyUpdate_->Add(std::move(action));
    }

    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

    TimeState time;
    InputState input;
    RandomState random;
    Scheduler scheduler;
    TweenSystem tweens;
    EventSystem ui;
    // Registries of the running scene's colliders and cameras; declared before the scene so that
    // they outlive its objects.
    PhysicsWorld physics;
    CameraRegistry cameras;
    PickStage picking;
    Scene scene;

private:
    glm::ivec2 screenSize_;
    bool paused_ = false;
    std::vector<std::function<void()>> frameHooks_;
    SubscriberList<>::Ptr everyUpdate_ = SubscriberList<>::Make();
};

} // namespace Engine
