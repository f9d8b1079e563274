#pragma once

#include "audio/SoundLayer.h"

#include <string>
#include <vector>

namespace Audio {

// How to synthesise one short effect: its layers summed, times the volume. Every play varies the pitch
// by up to ±pitchVariation (a share: 0.05 is 5 %) and the volume by up to ±volumeVariation, so that a
// sound repeated quickly does not sound mechanical.
struct SoundRecipe {
    std::string name;
    float volume = 1.0f;
    float pitchVariation = 0.0f;
    float volumeVariation = 0.0f;
    std::vector<SoundLayer> layers;

    // Seconds from the start of the first layer to the end of the last.
    float Duration() const;
};

} // namespace Audio
