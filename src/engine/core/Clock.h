#pragma once

namespace Engine {

enum class Clock { Scaled, Real };

} // namespace Engine
