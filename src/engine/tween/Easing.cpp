#include "engine/tween/Easing.h"

#include <cmath>

namespace Engine {

namespace {

// Scales the flashes by an envelope over the run: from 1 down to 1 - period (period > 0), or from
// 1 + period up to 1 (period < 0).
float WeightFlash(float period, float progress, float value) {
    // With period 0.5, the weight is 0.75 halfway and 0.5 at the end.
    if (period > 0.0f)
        return value * (1.0f - period * progress);
    if (period < 0.0f)
        return value * (1.0f + period * (1.0f - progress));
    return value;
}

} // namespace

float Easing::OutFlash(float time, float duration, float amplitude, float period) {
    if (!(amplitude > 0.0f) || !std::isfinite(amplitude))
        amplitude = kDefaultAmplitude;
    if (!(period >= -1.0f && period <= 1.0f))
        period = period > 1.0f ? 1.0f : (period < -1.0f ? -1.0f : 0.0f); // NaN reads as 0
    const int step = static_cast<int>(std::ceil(time / duration * amplitude));
    const float stepLength = duration / amplitude;
    const float within = time - stepLength * static_cast<float>(step - 1);
    const bool rising = step % 2 != 0;
    const float x = rising ? within / stepLength : (stepLength - within) / stepLength;
    return WeightFlash(period, time / duration, x * (2.0f - x));
}

} // namespace Engine
