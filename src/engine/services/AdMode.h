#pragma once

namespace Engine {

// How the local ad mediation service behaves: Fill loads and shows every ad; NoFill never has an ad
// to load, so loads and shows fail; FailShow loads ads but fails every show.
enum class AdMode { Fill, NoFill, FailShow };

} // namespace Engine
