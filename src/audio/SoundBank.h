#pragma once

#include "audio/BakedSound.h"
#include "audio/SoundRecipe.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Audio {

// Every effect of a pack, baked at one sample rate. Read-only once made, so the mixer's thread may
// read it while the game's thread looks names up.
class SoundBank {
public:
    SoundBank() = default;
    SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate);

    int SampleRate() const { return sampleRate_; }
    std::size_t Count() const { return sounds_.size(); }
    const BakedSound& Sound(std::size_t index) const { return sounds_[index]; }
    std::optional<std::size_t> Find(std::string_view name) const;

private:
    int sampleRate_ = 48000;
    std::vector<BakedSound> sounds_;
};

} // namespace Audio
