#pragma once

namespace Render {

// What the last drawn frame took.
struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int labels = 0;
    int uiQuads = 0;
};

} // namespace Render
