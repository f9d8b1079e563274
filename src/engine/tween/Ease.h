#pragma once

namespace Engine {

// Curves a tween follows from its start value to its end value.
//   Linear   — constant speed.
//   OutFlash — decelerating flashes back and forth; see Easing for its two parameters.
enum class Ease { Linear, OutFlash };

} // namespace Engine
