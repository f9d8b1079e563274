/*
 * Filters sound events by mute and hold state, then counts, logs and plays them. Playing needs the
 * mixer, which is made on first demand; the rest works without it.
 */
#include "host/SoundDirector.h"

#include "engine/core/Runtime.h"
#include "engine/services/LocalAdMediationService.h"

namespace Host {

SoundDirector::SoundDirector(const GameData::SoundsContent& sounds, const Engine::Runtime& runtime,
                             const Engine::LocalAdMediationService& ads)
    : sounds_(sounds)
    , runtime_(runtime)
    , ads_(ads) {}

Audio::Mixer& SoundDirector::StartMixer() {
    if (!mixer_) {
        // Each object is built on the one before, so the order matters. A mute set earlier is
        // passed on here.
        bank_ = std::make_unique<Audio::SoundBank>(sounds_.recipes, kSampleRate);
        mixer_ = std::make_unique<Audio::Mixer>(*bank_, kSampleRate);
        mixer_->SetMuted(muted_);
        source_ = std::make_unique<MixerSource>(*mixer_);
    }
    return *mixer_;
}

Platform::AudioSource& SoundDirector::Source() {
    StartMixer();
    return *source_;
}

bool SoundDirector::Held() const {
    return ads_.IsShowingFullScreenAd() || runtime_.ApplicationPaused();
}

void SoundDirector::Update() {
    if (mixer_)
        mixer_->SetPaused(Held());
}

void SoundDirector::Raise(Engine::SoundEvent event) {
    if (muted_ || Held())
        return;
    const auto& index = sounds_.events[static_cast<std::size_t>(event)];
    if (!index)
        return;
    // Counted and logged even without a mixer, so a headless run reports its sounds too. Events
    // without a sound in the pack never get this far.
    ++started_;
    if (log_)
        *log_ << runtime_.time.frameCount << ' ' << sounds_.recipes[*index].name << '\n';
    if (mixer_)
        mixer_->Play(*index);
}

void SoundDirector::SetMuted(bool muted) {
    muted_ = muted;
    if (mixer_)
        mixer_->SetMuted(muted);
}

} // namespace Host
