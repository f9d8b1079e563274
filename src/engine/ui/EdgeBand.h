#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class EventSystem;

// Marks a user-interface element that holds a band along an edge of the screen (a caption, a hint
// panel, a banner; a panel beside the board in landscape): the band from its rectangle to the nearer
// edge is kept clear of the world's framing (EventSystem::FreeArea). Bands of a running scene are
// known to its runtime's event system, so working out the free area looks at them alone.
class EdgeBand final : public Component {
    SPOTFIGHT_COMPONENT(EdgeBand)
public:
    ~EdgeBand() override;
    void VisitFields(FieldVisitor& /*v*/) override {}

    void Awake() override;
    void OnDestroyed() override;

private:
    friend class EventSystem;
    EventSystem* events_ = nullptr;
};

} // namespace Engine
