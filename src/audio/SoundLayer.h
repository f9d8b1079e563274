#pragma once

#include "audio/Waveform.h"

namespace Audio {

// One voice of a recipe: a waveform whose pitch sweeps from `fromHz` to `toHz` (exponentially, as the
// ear hears pitch) over `duration`, starting `delay` seconds into the sound, shaped by a linear attack
// and a linear release at its end.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float fromHz = 440.0f;
    float toHz = 440.0f;
    float delay = 0.0f;
    float duration = 0.1f;
    float attack = 0.005f;
    float release = 0.05f;
    float volume = 1.0f;
};

} // namespace Audio
