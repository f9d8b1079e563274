#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class EventSystem;

// The root of a screen-space user-interface tree: it spans the runtime's screen, and the objects
// below it (with RectTransforms) are laid out inside it and drawn in tree order, a later sibling over
// an earlier one. Canvases with a higher sortingOrder draw over lower ones (ties: the one that woke
// later on top). A canvas below another canvas is part of that canvas's tree.
class Canvas final : public Component {
    SPOTFIGHT_COMPONENT(Canvas)
public:
    ~Canvas() override;

    int sortingOrder = 0;

    void VisitFields(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }

    // True when no canvas lies above this one in the hierarchy.
    bool IsRootCanvas() const;

    void Awake() override;
    void OnDestroyed() override;

private:
    friend class EventSystem;
    EventSystem* events_ = nullptr;
};

} // namespace Engine
