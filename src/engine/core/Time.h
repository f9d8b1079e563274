#pragma once

#include "engine/core/TimeState.h"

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

} // namespace Engine
