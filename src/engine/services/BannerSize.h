#pragma once

namespace Engine {

// Banner sizes in device-independent points: Banner 320x50 (the standard one), Large 320x90,
// Rectangle 300x250; Smart spans the screen's width at the standard height.
enum class BannerSize { Banner, Large, Rectangle, Smart };

} // namespace Engine
