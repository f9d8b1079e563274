/*
 * The latest layer end, delay plus duration, or 0 without layers.
 */
#include "audio/SoundRecipe.h"

#include <algorithm>

namespace Audio {

float SoundRecipe::Duration() const {
    float end = 0.0f;
    for (const SoundLayer& layer : layers)
        end = std::max(end, layer.delay + layer.duration);
    return end;
}

} // namespace Audio
