#include "engine/core/Runtime.h"

#include <stdexcept>

namespace Engine {

namespace {
Runtime* current = nullptr;
} // namespace

Runtime::Runtime(const Settings& settings)
    : random(settings.seed)
    , screenSize_(settings.screenWidth, settings.screenHeight) {
    if (current != nullptr)
        throw std::logic_error("Only one engine runtime may exist at a time");
    current = this;
}

Runtime::~Runtime() {
    scene.DestroyAll();
    scene.FreeDestroyed();
    scheduler.Clear();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (current == nullptr)
        throw std::logic_error("No engine runtime is running");
    return *current;
}

bool Runtime::Exists() {
    return current != nullptr;
}

void Runtime::Step(double unscaledSeconds) {
    scene.BeginFrame();
    tweens.BeginFrame();
    time.Advance(unscaledSeconds);
    scheduler.SetNow(time.gameTime, time.realTime);
    input.BeginFrame();
    ui.Process(input);
    for (std::size_t i = 0; i < frameHooks_.size(); ++i)
        frameHooks_[i]();
    picking.Run(input, cameras, physics);
    everyUpdate_->Deliver();
    scene.RunStarts();
    scene.RunUpdates();
    scheduler.RunDue(time.gameTime, time.realTime);
    scene.RunRoutines();
    tweens.Update(static_cast<float>(time.delta));
    scene.FreeDestroyed();
    physics.Refresh();
}

void Runtime::StepFrames(int count, double unscaledSeconds) {
    for (int i = 0; i < count; ++i)
        Step(unscaledSeconds);
}

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == paused_)
        return;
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
    Runtime::Current().time.timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::GameTime() {
    return Runtime::Current().time.gameTime;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Runtime::Current().time.realTime);
}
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
