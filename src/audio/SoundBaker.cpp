/*
 * Bake allocates silence for the recipe's whole duration, lets AddLayer add the layers into it at
 * their own delays, then applies the recipe's volume and clamps. Clamping waits until the end so
 * that loud layers can still cancel each other. A noise layer's seed comes from the sound's name
 * and the layer's index, so renaming a sound or reordering its layers changes its noise.
 */
#include "audio/SoundBaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic generator for the noise layers (not the game's random stream).
class NoiseSource {
public:
    // A zero state would stay zero through the shifts and make Next return -1 for good, hence the
    // replacement.
    explicit NoiseSource(std::uint32_t seed)
        : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::uint32_t Seed(const std::string& name, std::size_t layer) {
    // FNV-1a over the name's bytes; the unsigned cast gives the same hash whether char is signed
    // or not.
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash ^ static_cast<std::uint32_t>(layer * 0x85ebca6bu);
}

// The lower ramp wins where attack and release overlap: with duration 0.1, attack 0.05 and release
// 0.1, t = 0.04 gives min(0.8, 0.6) = 0.6. Zero lengths skip their division.
float Envelope(const SoundLayer& layer, double t) {
    float gain = 1.0f;
    if (layer.attack > 0.0f && t < layer.attack)
        gain = static_cast<float>(t / layer.attack);
    const double untilEnd = layer.duration - t;
    if (layer.release > 0.0f && untilEnd < layer.release)
        gain = std::min(gain, static_cast<float>(std::max(0.0, untilEnd) / layer.release));
    return gain;
}

// Expects a phase from 0 up to but not including 1. The triangle runs -1, 0, 1, 0 at phases 0,
// 0.25, 0.5 and 0.75.
float Shape(Waveform wave, double phase) {
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
        break;
    }
    return 0.0f;
}

void AddLayer(const SoundLayer& layer, std::uint32_t seed, int rate, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(layer.delay * rate));
    const auto count = static_cast<std::size_t>(std::lround(layer.duration * rate));
    // The exponential sweep as one factor a sample.
    const double sweep =
        count > 0 ? std::pow(static_cast<double>(layer.toHz) / layer.fromHz, 1.0 / count) : 1.0;
    NoiseSource noise(seed);
    // A sweep from 400 to 100 Hz over 2 samples has a factor of 0.5 and plays 400, then 200; the
    // target is reached just after the last sample.
    double hz = layer.fromHz;
    double phase = 0.0;
    float filtered = 0.0f;
    float pole = 0.0f;
    // Delay and duration are rounded apart from their sum, so the buffer's end must be checked:
    // 1.5 + 1.5 samples round to 2 + 2, but the total to 3.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i, hz *= sweep) {
        const double t = static_cast<double>(i) / rate;
        float sample = 0.0f;
        if (layer.wave == Waveform::Noise) {
            // A one-pole low-pass whose cut-off is the sweep's frequency (updated every 16 samples).
            if (i % 16 == 0)
                pole = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
            filtered += pole * (noise.Next() - filtered);
            sample = filtered;
        } else {
            sample = Shape(layer.wave, phase);
            // Accumulating the phase keeps the wave continuous while the frequency changes.
            phase += hz / rate;
            phase -= std::floor(phase);
        }
        out[first + i] += sample * layer.volume * Envelope(layer, t);
    }
}

} // namespace

BakedSound SoundBaker::Bake(const SoundRecipe& recipe, int sampleRate) {
    BakedSound baked;
    baked.name = recipe.name;
    baked.pitchVariation = recipe.pitchVariation;
    baked.volumeVariation = recipe.volumeVariation;
    baked.samples.assign(static_cast<std::size_t>(std::lround(recipe.Duration() * sampleRate)), 0.0f);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        AddLayer(recipe.layers[i], Seed(recipe.name, i), sampleRate, baked.samples);
    for (float& sample : baked.samples)
        sample = std::clamp(sample * recipe.volume, -1.0f, 1.0f);
    return baked;
}

} // namespace Audio
