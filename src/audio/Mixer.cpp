/*
 * Play resolves a sound index into a ready command, a resampling step plus two gains, so that Mix
 * has no random draws or trigonometry to do. Mix clears the buffer, drains the commands into
 * voices through Start, adds the playing voices with MixVoice and clamps the sum last. A voice is
 * free exactly when its sound pointer is null, and its serial orders it by start. The voices
 * belong to Mix's side and the random state to Play's; the queue and the atomics are what both
 * sides touch.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Audio {

namespace {
// Play halves this draw, so the pan lies between 0.375 and 0.625 of a quarter turn, where 0.5 is
// the centre.
constexpr float kMaxPan = 0.25f;
constexpr double kOne = 4294967296.0; // 1.0 in 32.32 fixed point
constexpr float kShare = 1.0f / 4294967296.0f;
} // namespace

Mixer::Mixer(const SoundBank& bank, int outputRate)
    : bank_(bank)
    , outputRate_(outputRate) {}

// A uniform draw in -amount..amount.
float Mixer::Vary(float amount) {
    // These shifts turn a non-zero state into another non-zero state. A state of 0 would stay 0,
    // so the start value must not be 0.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    const float unit = static_cast<float>(random_) / 4294967296.0f;
    return amount * (2.0f * unit - 1.0f);
}

bool Mixer::Play(std::size_t sound) {
    if (sound >= bank_.Count())
        return false;
    const BakedSound& baked = bank_.Sound(sound);
    // A variation of 100 % or more would stop the voice dead; a play is never slower than a tenth.
    const float pitch = std::max(0.1f, 1.0f + Vary(baked.pitchVariation));
    const float volume = std::max(0.0f, 1.0f + Vary(baked.volumeVariation));
    // Constant-power pan, slightly off centre.
    const float angle = (0.5f + Vary(kMaxPan) * 0.5f) * 1.5707963f;
    Command command;
    command.sound = static_cast<std::uint32_t>(sound);
    // Source samples per output frame: a 44100 Hz bank on a 48000 Hz device at pitch 1 gives
    // 0.91875.
    command.step = pitch * static_cast<float>(bank_.SampleRate()) / static_cast<float>(outputRate_);
    command.left = volume * std::cos(angle);
    command.right = volume * std::sin(angle);
    return commands_.Push(command);
}

Mixer::Voice& Mixer::FreeOrOldestVoice() {
    Voice* oldest = &voices_[0];
    for (Voice& voice : voices_) {
        if (voice.sound == nullptr)
            return voice;
        if (voice.serial < oldest->serial)
            oldest = &voice;
    }
    return *oldest;
}

void Mixer::Start(const Command& command) {
    Voice& voice = FreeOrOldestVoice();
    voice.sound = &bank_.Sound(command.sound);
    voice.position = 0;
    // MixVoice divides by this step, so it must not reach 0; the pitch floor in Play keeps it
    // positive at ordinary rates.
    voice.step = static_cast<std::uint64_t>(static_cast<double>(command.step) * kOne);
    voice.left = command.left;
    voice.right = command.right;
    voice.serial = ++serial_;
    started_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
    // Locals, so that the writes to `out` cannot be taken for writes to the voice.
    const float* samples = voice.sound->samples.data();
    const std::size_t size = voice.sound->samples.size();
    const std::uint64_t step = voice.step;
    const float left = voice.left;
    const float right = voice.right;
    std::uint64_t position = voice.position;
    // The frames before the position reaches the last sample, so the loop needs no check.
    const std::uint64_t last = size > 1 ? static_cast<std::uint64_t>(size - 1) << 32 : 0;
    // Division rounded up: with 4 samples and a step of 1.5, last is 3.0 and 2 frames remain, at 0
    // and 1.5. A frame at 3.0 would read past the end for its right neighbour.
    const std::uint64_t remaining = last > position ? (last - position + step - 1) / step : 0;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, remaining));
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(position >> 32);
        const float share = static_cast<float>(position & 0xffffffffu) * kShare;
        const float sample = samples[index] + share * (samples[index + 1] - samples[index]);
        out[2 * i] += sample * left;
        out[2 * i + 1] += sample * right;
        position += step;
    }
    voice.position = position;
    // A voice that ends exactly with the buffer stays taken until the next mix, which finds no
    // frames left and frees it.
    if (count < frames)
        voice.sound = nullptr;
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    const bool muted = muted_.load(std::memory_order_acquire);
    // The queue is drained even when muted, so that plays made meanwhile do not burst out on
    // unmuting.
    while (const auto command = commands_.Pop())
        if (!muted)
            Start(*command);
    if (muted)
        for (Voice& voice : voices_)
            voice.sound = nullptr;
    int active = 0;
    if (!paused_.load(std::memory_order_acquire))
        for (Voice& voice : voices_)
            if (voice.sound != nullptr)
                MixVoice(voice, out, frames);
    for (const Voice& voice : voices_)
        active += voice.sound != nullptr ? 1 : 0;
    active_.store(active, std::memory_order_relaxed);
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Audio
