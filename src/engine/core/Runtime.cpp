/*
 * Drives one session's engine frame by frame and settles which runtime the static calls reach. Two
 * per-thread variables hold that state: the entered runtime, set and restored by Scope, and the
 * list of live ones, kept by the constructor and destructor. Stepping and pausing enter a scope
 * first, so code they call finds this runtime even when others are alive.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

// Which runtime code without an object of its own reaches. Per thread, as a runtime is stepped on
// the thread that made it; no runtime is reachable from another thread.
thread_local Runtime* entered = nullptr;
// A runtime must be destroyed on the thread that made it, or its pointer would stay in that
// thread's list.
thread_local std::vector<Runtime*> alive;

} // namespace

Runtime::Scope::Scope(Runtime& runtime)
    : previous_(entered) {
    entered = &runtime;
}

Runtime::Scope::~Scope() {
    entered = previous_;
}

Runtime::Runtime(const Settings& settings)
    : random(settings.seed)
    , screenSize_(settings.screenWidth, settings.screenHeight) {
    scene.AttachRuntime(*this);
    alive.push_back(this);
}

Runtime::~Runtime() {
    {
        // The scene is emptied while every member still exists, and with this runtime entered, so
        // that static calls made during the teardown reach it.
        const Scope scope(*this);
        scene.DestroyAll();
        scene.FreeDestroyed();
        scheduler.Clear();
    }
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

Runtime* Runtime::Find() {
    if (entered != nullptr)
        return entered;
    // With several alive there is no telling which is meant, so none is chosen.
    return alive.size() == 1 ? alive.front() : nullptr;
}

Runtime& Runtime::Current() {
    if (Runtime* runtime = Find())
        return *runtime;
    throw std::logic_error(alive.empty() ? "No engine runtime is running"
                                         : "Several engine runtimes are alive and none is entered");
}

bool Runtime::Exists() {
    return Find() != nullptr;
}

void Runtime::Step(double unscaledSeconds) {
    const Scope scope(*this);
    Frame(unscaledSeconds);
}

void Runtime::Frame(double unscaledSeconds) {
    scene.BeginFrame();
    tweens.BeginFrame();
    time.Advance(unscaledSeconds);
    // The timers get the new clock before hooks and components run; RunDue below uses the same
    // readings.
    scheduler.SetNow(time.gameTime, time.realTime);
    input.BeginFrame();
    ui.Process(input);
    for (std::size_t i = 0; i < frameHooks_.size(); ++i)
        frameHooks_[i]();
    picking.Run(input, cameras, physics, services.Labels());
    everyUpdate_->Deliver();
    scene.RunStarts();
    scene.RunUpdates();
    scheduler.RunDue(time.gameTime, time.realTime);
    scene.RunRoutines();
    tweens.Update(static_cast<float>(time.delta));
    // Freeing waits until updates, timers, routines and tweens have all run.
    scene.FreeDestroyed();
    physics.Refresh();
}

void Runtime::StepFrames(int count, double unscaledSeconds) {
    const Scope scope(*this);
    for (int i = 0; i < count; ++i)
        Frame(unscaledSeconds);
}

void Runtime::SetApplicationPaused(bool paused) {
    // Only a change reaches the scene; repeating the present state does nothing.
    if (paused == paused_)
        return;
    const Scope scope(*this);
    paused_ = paused;
    scene.SendApplicationPause(paused);
}

float Time::DeltaTime() {
    return static_cast<float>(Runtime::Current().time.delta);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(Runtime::Current().time.unscaledDelta);
}
float Time::TimeScale() {
    return static_cast<float>(Runtime::Current().time.timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0; there is no upper bound.
    Runtime::Current().time.timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::GameTime() {
    return Runtime::Current().time.gameTime;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Runtime::Current().time.realTime);
}
// Keeps the precision the float form loses: from 16384 seconds on, a float moves in steps of 1/512
// second or more.
double Time::RealtimeSinceStartupPrecise() {
    return Runtime::Current().time.realTime;
}
long Time::FrameCount() {
    return Runtime::Current().time.frameCount;
}
int Time::TargetFrameRate() {
    return Runtime::Current().time.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Runtime::Current().time.targetFrameRate = fps;
}

} // namespace Engine
