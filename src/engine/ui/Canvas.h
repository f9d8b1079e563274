#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine {

class EventSystem;

// The root of a screen-space user-interface tree: it spans the runtime's screen, and the objects
// below it (with RectTransforms) are laid out inside it and drawn in tree order, a later sibling over
// an earlier one. Canvases with a higher sortingOrder draw over lower ones (ties: the one that woke
// later on top). A canvas below another canvas is part of that canvas's tree.
class Canvas final : public Component {
    SPOTFIGHT_COMPONENT(Canvas)
public:
    bool IsDrawn() const override { return true; }
    ~Canvas() override;

    int sortingOrder = 0;
    // The screen size the layout below is authored for, in layout units; (0, 0) lays out in screen
    // pixels. Otherwise sizes, offsets and font sizes are scaled by ScaleFactor(), so a layout made
    // for 720×1280 fills a 360×640 window or a phone's 1080×1920 canvas alike.
    glm::vec2 referenceResolution{0.0f, 0.0f};
    // The same for a screen wider than tall; (0, 0) keeps referenceResolution there too.
    glm::vec2 wideReferenceResolution{0.0f, 0.0f};

    void VisitFields(FieldVisitor& v) override;

    // Screen pixels per layout unit: the smaller of the two axes' ratios, so the layout stays on screen.
    float ScaleFactor() const;

    // True when no canvas lies above this one in the hierarchy.
    bool IsRootCanvas() const;

    void Awake() override;
    void OnDestroyed() override;

private:
    friend class EventSystem;
    EventSystem* events_ = nullptr;
};

} // namespace Engine
