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
#include "engine/services/SessionServices.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// The running engine of one session: time, input, random, timers, tweens, the UI's input routing,
// the physics world, the cameras, the scene and the session's services, stepped one frame at a time
// on an injected clock. Several runtimes may live in one process (one a session); scene objects reach
// theirs through their scene (Scene::GetRuntime). Code with no object of its own (the static facades
// Time, Input, Random, Observable, Log, PlayerPrefs, the services' Current()) reaches the runtime
// entered on this thread (Scope: a step, a session's call), else the only one alive on it.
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

    // Makes a runtime the current one on this thread for its lifetime; scopes nest.
    class Scope {
    public:
        explicit Scope(Runtime& runtime);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runtime* previous_;
    };

    // The runtime entered on this thread, else the only one alive on it; throws when there is none,
    // or several and none entered.
    static Runtime& Current();
    static bool Exists();
    // As Current, or null.
    static Runtime* Find();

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

    // The application built on this runtime (the game's root), at most one; not owned, null when none.
    const void* application = nullptr;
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
    void Frame(double unscaledSeconds);

    glm::ivec2 screenSize_;
    bool paused_ = false;
    std::vector<std::function<void()>> frameHooks_;
    SubscriberList<>::Ptr everyUpdate_ = SubscriberList<>::Make();

public:
    // Declared last, so that the stand-ins (the local ad service's objects, its timers) go first.
    SessionServices services;
};

} // namespace Engine
