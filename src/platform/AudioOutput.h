#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Platform {

// What an output plays: called on the output's own thread (natively the device's), it must fill
// `frames` interleaved stereo float frames without locking or allocating.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void Render(float* stereo, std::size_t frames) = 0;
};

// This platform's sound output, pulling stereo frames from a source at a fixed rate: natively an
// SDL2 audio device, in the browser a Web Audio context (resumed on the page's first touch, as
// browsers require, and suspended while the page is hidden). Destroying it stops the pulls; the
// source must outlive it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The output's state for tools and tests: natively "playing", in the browser the context's state.
    virtual std::string State() const = 0;
};

// Opens the default output; null where there is none (a server, a display without a sound device),
// with the reason in `whyNot`. The game then plays on silently.
std::unique_ptr<AudioOutput> OpenAudioOutput(AudioSource& source, int sampleRate, std::string& whyNot);

} // namespace Platform
