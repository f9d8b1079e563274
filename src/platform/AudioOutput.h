#pragma once

#include <memory>
#include <string>

namespace Audio {
class Mixer;
}

namespace Platform {

// This platform's sound output, pulling stereo frames from a mixer at the mixer's rate: natively an
// SDL2 audio device (the mixer is called on the device's thread), in the browser a Web Audio context
// (resumed on the page's first touch, as browsers require, and suspended while the page is hidden).
// Destroying it stops the pulls; the mixer must outlive it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The output's state for tools and tests: natively "playing", in the browser the context's state.
    virtual std::string State() const = 0;
};

// Opens the default output; null where there is none (a server, a display without a sound device),
// with the reason in `whyNot`. The game then plays on silently.
std::unique_ptr<AudioOutput> OpenAudioOutput(Audio::Mixer& mixer, std::string& whyNot);

} // namespace Platform
