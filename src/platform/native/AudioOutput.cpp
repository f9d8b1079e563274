/*
 * Plays an AudioSource through an SDL2 device. Open starts SDL's audio subsystem, opens the device
 * with the new object as callback data and unpauses it; from then on SDL calls Pull on its own
 * thread, which asks the source for frames.
 */
#include "platform/AudioOutput.h"

#include <SDL.h>

namespace Platform {

namespace {

// An SDL2 audio device in 32-bit float stereo; SDL converts to whatever the hardware takes.
class SdlAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> Open(AudioSource& source, int sampleRate, std::string& whyNot) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            whyNot = SDL_GetError();
            return nullptr;
        }
        // Created only once the subsystem has started, so the destructor's SDL_QuitSubSystem
        // matches a successful start on the later failure path too.
        auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(source));
        SDL_AudioSpec want{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = &SdlAudioOutput::Pull;
        want.userdata = output.get();
        SDL_AudioSpec have{};
        output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (output->device_ == 0) {
            whyNot = SDL_GetError();
            return nullptr;
        }
        // SDL opens devices paused; without this call Pull would not run.
        SDL_PauseAudioDevice(output->device_, 0);
        return output;
    }

    ~SdlAudioOutput() override {
        // Closing the device ends the callbacks before the object they point to goes away.
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string State() const override { return "playing"; }

private:
    explicit SdlAudioOutput(AudioSource& source)
        : source_(source) {}

    // SDL counts bytes, the source counts frames of two floats: 4096 bytes are 512 frames.
    static void Pull(void* self, Uint8* stream, int bytes) {
        auto* output = static_cast<SdlAudioOutput*>(self);
        output->source_.Render(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
    }

    AudioSource& source_;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(AudioSource& source, int sampleRate, std::string& whyNot) {
    return SdlAudioOutput::Open(source, sampleRate, whyNot);
}

} // namespace Platform
