#include "platform/AudioOutput.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// While it lives, standard error goes nowhere: the sound libraries SDL probes (ALSA's above all) print
// their own failures there, lines a player at a terminal cannot act on. SDL's own error says why
// there is no sound.
class QuietStandardError {
public:
    QuietStandardError()
        : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// An SDL2 audio device in 32-bit float stereo; SDL converts to whatever the hardware takes.
class SdlAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> Open(AudioSource& source, int sampleRate, std::string& whyNot) {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            whyNot = SDL_GetError();
            return nullptr;
        }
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
        SDL_PauseAudioDevice(output->device_, 0);
        return output;
    }

    ~SdlAudioOutput() override {
        const QuietStandardError quiet;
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
