#pragma once

#include "audio/Mixer.h"
#include "audio/SoundBank.h"
#include "data/SoundsContent.h"
#include "engine/services/ISoundService.h"
#include "platform/AudioOutput.h"

#include <memory>
#include <ostream>

namespace Engine {
class Runtime;
class LocalAdMediationService;
} // namespace Engine

namespace Host {

// Turns the game's sound events into sounds: the pack says which sound an event plays; a sound starts
// on the mixer (once one is made for an output) and, when asked, one line "FRAME NAME" goes to the
// sound log. While muted, while a full-screen ad is up or while the game is suspended nothing starts
// and nothing is logged; the mixer stops every voice on mute and holds them during an ad.
class SoundDirector final : public Engine::ISoundService {
public:
    SoundDirector(const GameData::SoundsContent& sounds, const Engine::Runtime& runtime,
                  const Engine::LocalAdMediationService& ads);

    // Lines go to `log` from now on (not owned; null: none).
    void SetLog(std::ostream* log) { log_ = log; }

    static constexpr int kSampleRate = 48000;

    // Bakes the pack's sounds (once) and makes the mixer; the source is what an output (opened at
    // kSampleRate) plays from.
    Audio::Mixer& StartMixer();
    Platform::AudioSource& Source();
    Audio::Mixer* Mixer() const { return mixer_.get(); }

    // Once a frame: holds the voices while an ad is up or the game is suspended.
    void Update();

    void Raise(Engine::SoundEvent event) override;
    void SetMuted(bool muted) override;
    bool Muted() const { return muted_; }
    // Sounds started since the session began.
    long StartedCount() const { return started_; }

private:
    class MixerSource final : public Platform::AudioSource {
    public:
        explicit MixerSource(Audio::Mixer& mixer)
            : mixer_(mixer) {}
        void Render(float* stereo, std::size_t frames) override { mixer_.Mix(stereo, frames); }

    private:
        Audio::Mixer& mixer_;
    };

    bool Held() const;

    const GameData::SoundsContent& sounds_;
    const Engine::Runtime& runtime_;
    const Engine::LocalAdMediationService& ads_;
    std::ostream* log_ = nullptr;
    std::unique_ptr<Audio::SoundBank> bank_;
    std::unique_ptr<Audio::Mixer> mixer_;
    std::unique_ptr<MixerSource> source_;
    bool muted_ = false;
    long started_ = 0;
};

} // namespace Host
