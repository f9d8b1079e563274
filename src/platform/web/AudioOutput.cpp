#include "platform/AudioOutput.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlockFrames = 1024;

// What the page's audio callback mixes into; one output exists at a time.
Platform::AudioSource* pulling = nullptr;
std::vector<float> block;

} // namespace

extern "C" {

// Called by the page's audio callback: mixes `frames` stereo frames and returns where they are.
EMSCRIPTEN_KEEPALIVE float* spotfight_audio_render(int frames) {
    const auto count = static_cast<std::size_t>(std::clamp(frames, 0, kBlockFrames));
    if (pulling)
        pulling->Render(block.data(), count);
    else
        std::fill(block.begin(), block.end(), 0.0f);
    return block.data();
}

} // extern "C"

// The context starts suspended (browsers allow sound only after a gesture): every release of a
// touch, the mouse or a key tries to resume it until it runs. A hidden page suspends it; shown again
// it resumes, if it had been allowed to run. The page's host volume (0 to 1) scales it. Where the platform
// exposes the audio session, the "ambient" type makes the phone's silent switch silence the game.
// clang-format off
EM_JS(int, spotfight_audio_open, (int rate, int frames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
        return 0;
    let context;
    try {
        context = new Context({sampleRate: rate});
    } catch (e) {
        return 0;
    }
    if (navigator.audioSession) {
        try { navigator.audioSession.type = "ambient"; } catch (e) {}
    }
    const node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const at = Module._spotfight_audio_render(out.length) >> 2;
        const left = out.getChannelData(0);
        const right = out.getChannelData(1);
        for (let i = 0; i < out.length; ++i) {
            left[i] = HEAPF32[at + 2 * i];
            right[i] = HEAPF32[at + 2 * i + 1];
        }
    };
    // The page's host may turn the game down (an ad container while the device is silent).
    const gain = context.createGain();
    gain.gain.value = typeof Module.spotfightHostVolume === "number" ? Module.spotfightHostVolume : 1;
    node.connect(gain);
    gain.connect(context.destination);
    Module.spotfightAudioGain = gain;
    // Allowed once it has run: after a gesture, or at once where the browser needs none.
    let allowed = context.state === "running";
    context.onstatechange = () => { allowed = allowed || context.state === "running"; };
    const resume = () => {
        if (document.hidden || context.state === "running" || context.state === "closed")
            return;
        context.resume().then(() => { allowed = true; }, () => {});
    };
    for (const type of ["touchend", "mouseup", "keydown"])
        document.addEventListener(type, resume, true);
    const visibility = () => {
        if (document.hidden)
            context.suspend();
        else if (allowed)
            context.resume();
    };
    document.addEventListener("visibilitychange", visibility);
    Module.spotfightAudio = context;
    Module.spotfightAudioClose = () => {
        for (const type of ["touchend", "mouseup", "keydown"])
            document.removeEventListener(type, resume, true);
        document.removeEventListener("visibilitychange", visibility);
        node.disconnect();
        gain.disconnect();
        context.close();
        Module.spotfightAudio = null;
        Module.spotfightAudioGain = null;
    };
    return 1;
});
EM_JS(void, spotfight_audio_close, (), {
    if (Module.spotfightAudioClose)
        Module.spotfightAudioClose();
});
EM_JS(int, spotfight_audio_running, (), {
    return Module.spotfightAudio && Module.spotfightAudio.state === "running" ? 1 : 0;
});
// clang-format on

namespace Platform {

namespace {

class WebAudioOutput final : public AudioOutput {
public:
    explicit WebAudioOutput(AudioSource& source) {
        block.assign(2 * kBlockFrames, 0.0f);
        pulling = &source;
    }
    ~WebAudioOutput() override {
        spotfight_audio_close();
        pulling = nullptr;
    }
    std::string State() const override { return spotfight_audio_running() ? "running" : "suspended"; }
};

} // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(AudioSource& source, int sampleRate, std::string& whyNot) {
    if (pulling) {
        whyNot = "the page's sound output is already open";
        return nullptr;
    }
    auto output = std::make_unique<WebAudioOutput>(source);
    if (!spotfight_audio_open(sampleRate, kBlockFrames)) {
        whyNot = "this browser has no Web Audio";
        return nullptr;
    }
    return output;
}

} // namespace Platform
