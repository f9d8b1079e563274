#pragma once

namespace Engine {

// Frame time of the running engine. Scaled time (the time scale; 0 stops it) drives timers,
// routines and tweens; the real time since start never stops.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double GameTime();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupPrecise();
    static long FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

// The state behind Time, owned by the runtime.
struct TimeState {
    double unscaledDelta = 0.0;
    double delta = 0.0;
    double timeScale = 1.0;
    double gameTime = 0.0;
    double realTime = 0.0;
    long frameCount = 0;
    int targetFrameRate = -1;

    void Advance(double unscaledSeconds) {
        unscaledDelta = unscaledSeconds;
        delta = unscaledSeconds * timeScale;
        gameTime += delta;
        realTime += unscaledSeconds;
        ++frameCount;
    }
};

} // namespace Engine
