#pragma once

#include "data/LevelInfo.h"
#include "engine/ui/ScreenRect.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace Game {

// Where a camera of fixed orientation and field of view stands to show a whole board as large as it
// fits inside a rectangle of the screen, centred in it.
class BoardFraming {
public:
    // Room kept around a spot's centre: its rim on the ground, and its label's space above it.
    static constexpr float kSpotRadius = 1.2f;
    static constexpr float kLabelRoom = 3.6f;
    // A board is framed as if it spanned at least this much across and deep, so that a small board
    // is not blown up beyond the size of a three by three one.
    static constexpr float kMinSpan = 9.0f;
    // The margin left inside the rectangle, as a share of the screen's smaller side.
    static constexpr float kMarginShare = 0.035f;

    // The points that must show: around every non-empty spot, on the ground and up to its label, and
    // the corners of at least kMinSpan around the board's middle.
    static void BoardPoints(const GameData::LevelInfo& level, std::vector<glm::vec3>& out);

    // Where the points' framing is measured from: their mean.
    static glm::vec3 Middle(std::span<const glm::vec3> points);

    // The points that can be outermost in any view from in front of them: those on the convex outline
    // of each horizontal layer (points of equal height). Seen in perspective, the extremes of a layer lie
    // on its outline, so framing these frames all of them, at a cost that grows with the outline.
    static void Outline(std::span<const glm::vec3> points, std::vector<glm::vec3>& out);

    // The camera position for this orientation, vertical field of view (degrees) and screen size
    // (pixels) that shows every point inside `area` (pixels, top-left origin), measured from `middle`.
    static glm::vec3 Fit(std::span<const glm::vec3> points, const glm::vec3& middle,
                         const glm::quat& rotation, float fovDegrees, glm::vec2 screen,
                         const Engine::ScreenRect& area);

    // Where the camera's line of sight through the screen's centre meets the ground (y = 0); the
    // point straight below the camera when it looks level or up.
    static glm::vec3 GroundPoint(const glm::vec3& position, const glm::quat& rotation);
};

} // namespace Game
