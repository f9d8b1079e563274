#pragma once

#include <string>
#include <vector>

namespace Audio {

// One effect as PCM: mono samples in -1..1 at the bank's sample rate (the recipe's volume applied),
// with how each play may vary.
struct BakedSound {
    std::string name;
    std::vector<float> samples;
    float pitchVariation = 0.0f;
    float volumeVariation = 0.0f;
};

} // namespace Audio
