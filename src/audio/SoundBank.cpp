/*
 * Bakes the recipes in order, so a sound's index equals its recipe's, and finds names by linear
 * search, where the first of several equal names wins.
 */
#include "audio/SoundBank.h"

#include "audio/SoundBaker.h"

namespace Audio {

SoundBank::SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate)
    : sampleRate_(sampleRate) {
    sounds_.reserve(recipes.size());
    for (const SoundRecipe& recipe : recipes)
        sounds_.push_back(SoundBaker::Bake(recipe, sampleRate));
}

std::optional<std::size_t> SoundBank::Find(std::string_view name) const {
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace Audio
