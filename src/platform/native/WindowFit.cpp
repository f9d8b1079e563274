/*
 * Plain arithmetic that fits a framed window into a display's usable area: Size settles the
 * dimensions, then Position places that result, both starting from Room, the area less the frame.
 */
#include "platform/native/WindowFit.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Smaller than this a window is of no use; an area too small for it gets it anyway.
constexpr int kSmallest = 64;

glm::ivec2 Room(const WindowFit::Area& usable, const WindowFit::Frame& frame) {
    return usable.size - glm::ivec2(frame.left + frame.right, frame.top + frame.bottom);
}

} // namespace

glm::ivec2 WindowFit::Size(glm::ivec2 wanted, const Area& usable, const Frame& frame) {
    const glm::ivec2 room = Room(usable, frame);
    if (wanted.x <= 0 || wanted.y <= 0 || room.x <= 0 || room.y <= 0)
        return wanted;
    // For 720 by 1280 in 1920 by 1040 without a frame, the height sets the scale to 0.8125, giving
    // 585 by 1040.
    const double scale =
        std::min({1.0, static_cast<double>(room.x) / wanted.x, static_cast<double>(room.y) / wanted.y});
    if (scale >= 1.0)
        return wanted;
    return {std::max(kSmallest, static_cast<int>(std::floor(wanted.x * scale))),
            std::max(kSmallest, static_cast<int>(std::floor(wanted.y * scale)))};
}

glm::ivec2 WindowFit::Position(const std::optional<glm::ivec2>& wanted, glm::ivec2 size, const Area& usable,
                               const Frame& frame) {
    const glm::ivec2 low = usable.origin + glm::ivec2(frame.left, frame.top);
    // Held at zero so the clamp's bounds stay in order; a window too big starts at the top left.
    const glm::ivec2 free = glm::max(Room(usable, frame) - size, glm::ivec2(0));
    if (!wanted)
        return low + free / 2;
    return glm::clamp(*wanted, low, low + free);
}

} // namespace Platform
