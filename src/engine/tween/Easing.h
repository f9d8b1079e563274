#pragma once

#include "engine/tween/Ease.h"

namespace Engine {

// Evaluates easing curves: the share (0 at the start) of the way from the start value to the end
// value at `time` of `duration` seconds.
//
// OutFlash takes `amplitude`, the number of flashes (default 1.70158), and `period` in [-1, 1]
// (default 0): with k = ceil(t / d * A), s = d / A and x the share of the current step (rising on odd
// k, falling on even k), the value is x * (2 - x). A period weighs the flashes by an envelope over the
// run: from 1 down to 1 - P (P > 0), or from 1 + P up to 1 (P < 0). At the default settings the
// value peaks at 1 near 0.59 d and is about 0.51 at t = d (the curve does not end at 1). Amplitudes
// that are not positive read as the default; periods are clamped to [-1, 1].
class Easing {
public:
    static constexpr float kDefaultAmplitude = 1.70158f;
    static constexpr float kDefaultPeriod = 0.0f;

    // Inline: the tween lanes evaluate one curve a tween each frame, most of them linear.
    static float Evaluate(Ease ease, float time, float duration, float amplitude = kDefaultAmplitude,
                          float period = kDefaultPeriod) {
        if (!(duration > 0.0f))
            return 1.0f;
        if (!(time > 0.0f))
            return 0.0f;
        if (time > duration)
            time = duration;
        switch (ease) {
        case Ease::OutFlash:
            return OutFlash(time, duration, amplitude, period);
        case Ease::Linear:
            break;
        }
        return time / duration;
    }

private:
    static float OutFlash(float time, float duration, float amplitude, float period);
};

} // namespace Engine
