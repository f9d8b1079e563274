#pragma once

#include "audio/CommandQueue.h"
#include "audio/SoundBank.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Audio {

// Mixes the bank's sounds into interleaved stereo float frames, for one game thread and one device
// thread. The game thread calls Play, SetMuted and SetPaused; the device thread calls Mix. They meet
// only in a fixed command ring and two atomic flags: Mix takes no lock and allocates nothing.
//
// A fixed number of voices plays at once; a sound started when all are busy takes the voice that has
// played longest. Each play draws its own pitch and volume within the sound's variation (a pitch
// change plays the samples faster or slower) and a slight pan, so that repeats differ.
class Mixer {
public:
    static constexpr std::size_t kVoiceCount = 32;
    static constexpr std::size_t kQueueCapacity = 64;

    // The bank must outlive the mixer; `outputRate` is the device's frames a second.
    Mixer(const SoundBank& bank, int outputRate);

    // Game thread. False when the sound does not exist, or the ring is full (the device has stalled).
    bool Play(std::size_t sound);
    // Muting stops every voice at the next mix and keeps them silent; pausing holds them where they are.
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_release); }
    void SetPaused(bool paused) { paused_.store(paused, std::memory_order_release); }
    bool Muted() const { return muted_.load(std::memory_order_acquire); }
    bool Paused() const { return paused_.load(std::memory_order_acquire); }

    // Device thread: writes `frames` stereo frames (2 × frames floats) to `out`.
    void Mix(float* out, std::size_t frames);

    // Voices sounding after the last mix, and voices started since the mixer was made (any thread).
    int ActiveVoices() const { return active_.load(std::memory_order_relaxed); }
    std::uint64_t StartedVoices() const { return started_.load(std::memory_order_relaxed); }

    const SoundBank& Bank() const { return bank_; }
    int OutputRate() const { return outputRate_; }

private:
    struct Command {
        std::uint32_t sound = 0;
        float step = 1.0f;
        float left = 0.0f;
        float right = 0.0f;
    };
    struct Voice {
        const BakedSound* sound = nullptr;
        // Positions in the sound's samples as 32.32 fixed point: integer steps, no rounding drift.
        std::uint64_t position = 0;
        std::uint64_t step = 1ull << 32;
        float left = 0.0f;
        float right = 0.0f;
        std::uint64_t serial = 0;
    };

    float Vary(float amount);
    void Start(const Command& command);
    Voice& FreeOrOldestVoice();
    static void MixVoice(Voice& voice, float* out, std::size_t frames);

    const SoundBank& bank_;
    const int outputRate_;
    CommandQueue<Command, kQueueCapacity> commands_;
    std::atomic<bool> muted_{false};
    std::atomic<bool> paused_{false};
    std::atomic<int> active_{0};
    std::atomic<std::uint64_t> started_{0};
    std::uint32_t random_ = 0x2545f491u; // game thread only
    std::array<Voice, kVoiceCount> voices_{};
    std::uint64_t serial_ = 0; // device thread only
};

} // namespace Audio
