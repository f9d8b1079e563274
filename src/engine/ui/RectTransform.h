#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ScreenRect.h"

#include <glm/vec2.hpp>

namespace Engine {

// Lays an object out inside its parent's rectangle (the nearest ancestor with a RectTransform, or the
// canvas, or the screen). Layout values use the classic y-up convention: anchors and pivot are shares
// of the parent's rectangle from its bottom-left corner, anchoredPosition moves the pivot (y up) from
// the anchors' reference point, and sizeDelta is the size beyond the distance between the anchors.
// ScreenRect() gives the result in screen pixels with the origin at the top left.
class RectTransform final : public Component {
    SPOTFIGHT_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // With `wide` set, a screen wider than tall lays the object out by these instead (a panel that
    // goes beside the board in landscape).
    bool wide = false;
    glm::vec2 wideAnchorMin{0.5f, 0.5f};
    glm::vec2 wideAnchorMax{0.5f, 0.5f};
    glm::vec2 widePivot{0.5f, 0.5f};
    glm::vec2 wideAnchoredPosition{0.0f, 0.0f};
    glm::vec2 wideSizeDelta{100.0f, 100.0f};

    // Two-component fields are declared as three-component vectors whose z is ignored.
    void VisitFields(FieldVisitor& v) override;

    ScreenRect GetScreenRect() const;
    // Screen pixels per layout unit of the canvas this rectangle is laid out in (1 without one).
    float CanvasScale() const;
    // Stretches to fill the parent (anchors 0..1, no offset, no extra size).
    void Stretch();
};

} // namespace Engine
