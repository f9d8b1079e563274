#pragma once

#include "audio/SoundRecipe.h"
#include "engine/services/SoundEvent.h"

#include <array>
#include <optional>
#include <vector>

namespace GameData {

// The pack's sounds: the recipes to bake, which recipe each game event plays (none: silent), and when
// a fight's blows land, in seconds after the fight starts.
struct SoundsContent {
    std::vector<Audio::SoundRecipe> recipes;
    std::array<std::optional<std::size_t>, Engine::kSoundEventNames.size()> events{};
    std::vector<float> fightHits;

    const Audio::SoundRecipe* For(Engine::SoundEvent event) const {
        const auto& index = events[static_cast<std::size_t>(event)];
        return index ? &recipes[*index] : nullptr;
    }
};

} // namespace GameData
