#pragma once

namespace Engine {

enum class BannerPosition { Top, Bottom };

} // namespace Engine
