#pragma once

namespace Engine {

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
