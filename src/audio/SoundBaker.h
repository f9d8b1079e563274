#pragma once

#include "audio/BakedSound.h"
#include "audio/SoundRecipe.h"

namespace Audio {

// Synthesises recipes into PCM, once, at start-up. The result depends on the recipe and the rate only
// (the noise has a fixed seed per sound), so every run and every platform bakes the same samples.
class SoundBaker {
public:
    static BakedSound Bake(const SoundRecipe& recipe, int sampleRate);
};

} // namespace Audio
