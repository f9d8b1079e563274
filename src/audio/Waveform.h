#pragma once

namespace Audio {

// The shape of one layer of a synthesised sound. Noise is white noise through a low-pass filter whose
// cut-off follows the layer's pitch sweep.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

} // namespace Audio
